/*
 * Turns batches of indexed triangles, clip rectangles and pictures into OpenGL ES 2 calls.
 * setViewport fixes the mapping from design points to pixels, beginFrame builds the program if
 * needed and sets the GL state the draws rely on, and endFrame flushes. Clip pushes and pops go
 * through applyClip, which sets the scissor box or marks the clip as empty so that drawTriangles
 * returns early. drawTriangles gets a GL name from textureFor, which reuses or refreshes the
 * Upload kept in the texture. An epoch number keeps names from a lost context from being used or
 * deleted.
 */
#include "engine/render/GlesRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>

namespace engine {

// One texture's GL name. It lives in the Texture2D, which may outlive the
// renderer (textures stay cached) or die first; the owner link is cut by
// whichever goes first so neither side deletes twice.
struct GlesRenderer::Upload : Texture2D::BackendData {
    // Registers itself at once, so that contextLost and the renderer's destructor can reach it
    // through _uploads.
    explicit Upload(GlesRenderer* renderer) : owner(renderer) { owner->_uploads.insert(this); }
    ~Upload() override
    {
        // The renderer went first; its destructor has already dealt with the name and the set is
        // gone.
        if (!owner) {
            return;
        }
        owner->_uploads.erase(this);
        // A name from a lost context must not be deleted: in the new context
        // the same number may be another texture.
        if (name != 0 && epoch == owner->_epoch) {
            glDeleteTextures(1, &name);
        }
    }
    Upload(const Upload&) = delete;
    Upload& operator=(const Upload&) = delete;

    // Not owning. The renderer's destructor sets it to null.
    GlesRenderer* owner = nullptr;
    GLuint name = 0;
    // The texture generation and the context epoch the name was made for; textureFor uploads again
    // when either no longer matches.
    unsigned generation = 0;
    unsigned epoch = 0;
    // This generation could not be uploaded; it is not retried every frame.
    bool failed = false;
};

namespace {

// These slots tie three places together: ensureProgram binds the shader's attribute names to them,
// beginFrame enables them and drawTriangles points them at the fields of Vertex.
constexpr GLuint kPositionAttribute = 0;
constexpr GLuint kTexCoordAttribute = 1;
constexpr GLuint kColorAttribute = 2;

// Maps 0..designSize to -1..1 on each axis: with a design width of 800, x = 0 gives -1, 400 gives
// 0 and 800 gives 1. y is not flipped, so design y grows upwards as GL's does.
const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform vec2 u_designSize;
varying vec2 v_texCoord;
varying vec4 v_color;
void main()
{
    gl_Position = vec4(a_position / u_designSize * 2.0 - 1.0, 0.0, 1.0);
    v_texCoord = a_texCoord;
    v_color = a_color;
}
)";

// Large atlases need more than mediump's ten bits to address a texel.
const char* const kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_texCoord;
varying vec4 v_color;
void main()
{
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

std::string shaderLog(GLuint object, bool isProgram)
{
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // The reported length includes the closing zero byte, so 1 means an empty log.
    if (length <= 1) {
        return "no log";
    }
    std::string text(static_cast<std::size_t>(length), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, &text[0]);
    } else {
        glGetShaderInfoLog(object, length, nullptr, &text[0]);
    }
    text.resize(std::strlen(text.c_str()));
    return text;
}

// Returns a compiled shader that the caller must delete, or 0 after logging why. A shader that
// fails to compile is deleted here.
GLuint compileShader(GLenum kind, const char* source)
{
    const GLuint shader = glCreateShader(kind);
    if (shader == 0) {
        logError("GlesRenderer: cannot create a shader (no current GL context?)");
        return 0;
    }
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        logError("GlesRenderer: the %s shader does not compile: %s",
                 kind == GL_VERTEX_SHADER ? "vertex" : "fragment", shaderLog(shader, false).c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

float clampFinite(float v, float lo, float hi)
{
    if (!(v >= lo)) {
        return lo;  // also NaN
    }
    return v > hi ? hi : v;
}

// The same rounding as the software renderer, so both clip the same pixels.
int roundEdge(float value)
{
    // The clamp keeps the value well inside an int, and later sums with it too: right - left can
    // reach 8,000,000 at most. Infinite and NaN edges also become ordinary numbers.
    return static_cast<int>(std::lround(clampFinite(value, -4.0e6f, 4.0e6f)));
}

} // namespace

GlesRenderer::GlesRenderer() = default;

GlesRenderer::~GlesRenderer()
{
    // Textures may live on after the renderer, so each upload has its name freed and its owner
    // cut. The later destructor of the upload then returns early instead of touching this set.
    for (Upload* upload : _uploads) {
        if (upload->name != 0 && upload->epoch == _epoch) {
            glDeleteTextures(1, &upload->name);
        }
        upload->name = 0;
        upload->owner = nullptr;
    }
    _uploads.clear();
    if (_white != 0) {
        glDeleteTextures(1, &_white);
    }
    if (_program != 0) {
        glDeleteProgram(_program);
    }
}

// Makes no GL call, since the names belong to a context that is gone. Raising the epoch makes
// textureFor upload every texture again on its next use, and clearing _programFailed gives the
// shaders a new try.
void GlesRenderer::contextLost()
{
    ++_epoch;
    _program = 0;
    _designSizeUniform = -1;
    _textureUniform = -1;
    _programFailed = false;
    _white = 0;
    _maxTextureSize = 0;
    for (Upload* upload : _uploads) {
        upload->name = 0;
    }
}

void GlesRenderer::setViewport(int pixelWidth, int pixelHeight, const Size& designSize)
{
    // The sizes are divisors in designToScissor and in the vertex shader, so zero, negative, NaN
    // and infinite ones are refused and the previous viewport stays. Written as !(x > 0), the test
    // catches NaN as well.
    if (pixelWidth <= 0 || pixelHeight <= 0 || !(designSize.width > 0) || !(designSize.height > 0) ||
        !std::isfinite(designSize.width) || !std::isfinite(designSize.height)) {
        logError("GlesRenderer: ignoring viewport %d x %d pixels for a %g x %g design", pixelWidth, pixelHeight,
                 static_cast<double>(designSize.width), static_cast<double>(designSize.height));
        return;
    }
    _pixelWidth = pixelWidth;
    _pixelHeight = pixelHeight;
    _designSize = designSize;
}

// Builds the program on first use and returns true at once afterwards. A failure is remembered, so
// a broken shader is compiled and logged once per context and not on every frame.
bool GlesRenderer::ensureProgram()
{
    if (_program != 0) {
        return true;
    }
    if (_programFailed) {
        return false;
    }
    // Set before the work starts so that each early return below leaves it set; only the end of a
    // full success clears it.
    _programFailed = true;  // until proven otherwise
    const GLuint vertex = compileShader(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fragment = vertex ? compileShader(GL_FRAGMENT_SHADER, kFragmentShader) : 0;
    if (!vertex || !fragment) {
        if (vertex) {
            glDeleteShader(vertex);
        }
        return false;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Attribute slots take effect at link time, so they must be bound before glLinkProgram.
    glBindAttribLocation(program, kPositionAttribute, "a_position");
    glBindAttribLocation(program, kTexCoordAttribute, "a_texCoord");
    glBindAttribLocation(program, kColorAttribute, "a_color");
    glLinkProgram(program);
    // The program keeps what it needs; the shaders go once it is linked.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        logError("GlesRenderer: the shader program does not link: %s", shaderLog(program, true).c_str());
        glDeleteProgram(program);
        return false;
    }
    _program = program;
    _designSizeUniform = glGetUniformLocation(program, "u_designSize");
    _textureUniform = glGetUniformLocation(program, "u_texture");
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    _maxTextureSize = maxSize;
    _programFailed = false;
    return true;
}

void GlesRenderer::beginFrame(const Color4B& clearColor)
{
    if (!_clipStack.empty()) {
        reportOnce("GlesRenderer: a frame began with clip rectangles still pushed; dropping them");
        _clipStack.clear();
    }
    // Also reset here because a leftover flag from the last frame would make drawTriangles skip
    // everything until the next push or pop.
    _clipEmpty = false;
    if (!ensureProgram()) {
        return;
    }
    glViewport(0, 0, _pixelWidth, _pixelHeight);
    // glClear obeys the scissor box, so the test must be off for the whole framebuffer to be
    // cleared.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glClearColor(clearColor.r / 255.0f, clearColor.g / 255.0f, clearColor.b / 255.0f, clearColor.a / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5
    // = 0.75. With the colour factors it would give 0.25 + 0.25 = 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // glUniform calls write to the program in use, so this comes before them.
    glUseProgram(_program);
    glUniform2f(_designSizeUniform, _designSize.width, _designSize.height);
    glUniform1i(_textureUniform, 0);
    glActiveTexture(GL_TEXTURE0);
    // With no buffer bound, the pointers given in drawTriangles are read as plain memory
    // addresses. A bound buffer would turn them into offsets.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(kPositionAttribute);
    glEnableVertexAttribArray(kTexCoordAttribute);
    glEnableVertexAttribArray(kColorAttribute);
}

void GlesRenderer::endFrame()
{
    if (!_clipStack.empty()) {
        reportOnce("GlesRenderer: a frame ended with clip rectangles still pushed; dropping them");
        _clipStack.clear();
        // The stack is empty by now, so this switches the scissor test off and clears the
        // empty-clip flag.
        applyClip();
    }
    if (_program != 0) {
        glFlush();
    }
}

GlesRenderer::PixelBox GlesRenderer::designToScissor(const Rect& r) const
{
    // Example: with an 800 x 480 design on 1600 x 960 pixels both scales are 2. A rectangle at
    // (10, 20) of 100 x 50 gets left 20, right 220, top (480 - 70) * 2 = 820 and bottom (480 - 20)
    // * 2 = 920, so the box is x 20, y 960 - 920 = 40, width 200, height 100.
    const float scaleX = static_cast<float>(_pixelWidth) / _designSize.width;
    const float scaleY = static_cast<float>(_pixelHeight) / _designSize.height;
    const int left = roundEdge(r.getMinX() * scaleX);
    const int right = roundEdge(r.getMaxX() * scaleX);
    // Rows counted from the top, as the software renderer does, then turned
    // into GL's rows from the bottom.
    const int top = roundEdge((_designSize.height - r.getMaxY()) * scaleY);
    const int bottom = roundEdge((_designSize.height - r.getMinY()) * scaleY);
    PixelBox box;
    box.x = left;
    // The width comes from the two rounded edges and is not rounded by itself, so rectangles that
    // share an edge share the same pixel column.
    box.width = std::max(0, right - left);
    box.y = _pixelHeight - bottom;
    box.height = std::max(0, bottom - top);
    return box;
}

void GlesRenderer::pushClipRect(const Rect& designRect)
{
    _clipStack.push(designRect);
    applyClip();
}

void GlesRenderer::popClipRect()
{
    if (!_clipStack.pop()) {
        reportOnce("GlesRenderer: popClipRect without a matching push");
        return;
    }
    // Each stack entry is already intersected with those below it, so the new top alone is the
    // full clip.
    applyClip();
}

// Brings GL's scissor state in line with the top of the clip stack. It must run after every change
// to the stack.
void GlesRenderer::applyClip()
{
    _clipEmpty = false;
    if (_clipStack.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    PixelBox box = designToScissor(_clipStack.top());
    // Cuts the box to the framebuffer: x = -20 with width 100 becomes 0..80. The sizes given to
    // glScissor below are then positive.
    const int x0 = std::max(0, box.x);
    const int y0 = std::max(0, box.y);
    const int x1 = std::min(_pixelWidth, box.x + box.width);
    const int y1 = std::min(_pixelHeight, box.y + box.height);
    if (x0 >= x1 || y0 >= y1) {
        // The scissor box in GL keeps its old value here; the flag is what stops drawTriangles
        // from painting with it.
        _clipEmpty = true;
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
}

void GlesRenderer::drawTriangles(const Texture2D* texture, const Vertex* vertices, std::size_t vertexCount,
                                 const std::uint16_t* indices, std::size_t indexCount, const DrawInfo& info)
{
    // _program is 0 when the shaders failed or no frame has begun since the context was lost, so
    // such draws are dropped without a message.
    if (_program == 0 || _clipEmpty || !vertices || !indices || vertexCount == 0 || indexCount < 3) {
        return;
    }
    // GL reads whatever an index points at; one past the vertices would be
    // a read out of bounds, so such a draw is refused whole.
    for (std::size_t i = 0; i < indexCount; ++i) {
        if (indices[i] >= vertexCount) {
            reportOnce(std::string("GlesRenderer: ") + info.kind + " \"" + info.name +
                       "\" has an index past its vertices; not drawn");
            return;
        }
    }
    // Without a texture the white texel is sampled, and multiplying by it leaves the vertex colour
    // as it is. One shader thus serves both kinds of draw.
    const GLuint name = texture ? textureFor(*texture) : whiteTexture();
    if (name == 0) {
        return;  // already reported
    }
    glBindTexture(GL_TEXTURE_2D, name);
    const auto* base = reinterpret_cast<const std::uint8_t*>(vertices);
    const GLsizei stride = static_cast<GLsizei>(sizeof(Vertex));
    // GL reads the vertices and indices during glDrawElements, so the caller's arrays need to last
    // only until this method returns.
    glVertexAttribPointer(kPositionAttribute, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(Vertex, position));
    glVertexAttribPointer(kTexCoordAttribute, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(Vertex, texCoord));
    // GL_TRUE scales the colour bytes from 0..255 to 0..1 for the shader.
    glVertexAttribPointer(kColorAttribute, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, base + offsetof(Vertex, color));
    // Whole triangles only; a trailing index or two would draw nothing anyway.
    const std::size_t usable = indexCount - indexCount % 3;
    // The largest count for one call must fit a signed 32-bit GLsizei and be a multiple of 3 so
    // that no triangle is split: 2147483640 / 3 = 715827880.
    constexpr std::size_t kMaxPerCall = 0x7FFFFFF8;
    for (std::size_t first = 0; first < usable; first += kMaxPerCall) {
        const std::size_t count = std::min(kMaxPerCall, usable - first);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_SHORT, indices + first);
    }
}

// Makes the one-texel texture on first use and keeps it until the context is lost or the renderer
// is destroyed.
GLuint GlesRenderer::whiteTexture()
{
    if (_white != 0) {
        return _white;
    }
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_white);
    glBindTexture(GL_TEXTURE_2D, _white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    return _white;
}

// Returns the GL name holding the texture's present pixels, or 0 when they cannot be uploaded. The
// Upload is stored in the texture itself, so a later draw finds it without a lookup table.
GLuint GlesRenderer::textureFor(const Texture2D& texture)
{
    auto* upload = dynamic_cast<Upload*>(texture.backendData.get());
    if (!upload || upload->owner != this) {
        // First use here, or another renderer's upload: take it over.
        auto fresh = std::make_unique<Upload>(this);
        upload = fresh.get();
        texture.backendData = std::move(fresh);
    }
    // Example: a texture that failed at generation 3 returns 0 here on each draw, and is tried
    // again once its generation is 4 or the epoch has moved on.
    const bool current = upload->generation == texture.getGeneration() && upload->epoch == _epoch;
    if (current && (upload->name != 0 || upload->failed)) {
        return upload->name;
    }
    if (upload->epoch != _epoch) {
        upload->name = 0;  // belonged to the lost context
    }
    upload->generation = texture.getGeneration();
    upload->epoch = _epoch;
    // In the same context the old name is passed on and refilled, so a changed picture does not
    // need a new GL texture.
    upload->name = uploadPixels(texture, upload->name);
    upload->failed = upload->name == 0;
    return upload->name;
}

// Fills existingName, or a new name when it is 0, and returns it. On failure the name is deleted
// and 0 returned, so the caller must store the result in place of the old name.
GLuint GlesRenderer::uploadPixels(const Texture2D& texture, GLuint existingName)
{
    const int w = texture.getPixelsWide();
    const int h = texture.getPixelsHigh();
    const auto& pixels = texture.getPixels();
    const char* problem = nullptr;
    // Checks the byte count GL is about to read: a 100 x 50 picture must have exactly 20000 bytes.
    // The product is formed in size_t because int could overflow.
    if (w <= 0 || h <= 0 || pixels.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
        problem = "has no pixels to upload";
    } else if (_maxTextureSize > 0 && (w > _maxTextureSize || h > _maxTextureSize)) {
        problem = "is larger than the GL's largest texture";
    }
    if (problem) {
        logError("GlesRenderer: texture \"%s\" (%d x %d) %s", texture.getName().c_str(), w, h, problem);
        if (existingName != 0) {
            glDeleteTextures(1, &existingName);
        }
        return 0;
    }
    GLuint name = existingName;
    if (name == 0) {
        glGenTextures(1, &name);
    }
    glBindTexture(GL_TEXTURE_2D, name);
    // Rows are tightly packed whatever the width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GL's default minifying filter expects mipmaps. None are made here, so without this line the
    // texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping is also what lets ES 2 sample a picture that is not a power of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Row 0 of the picture goes first, so t = 0 is its top row, as v = 0 is.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        logError("GlesRenderer: cannot upload texture \"%s\" (%d x %d): GL error 0x%04x", texture.getName().c_str(),
                 w, h, error);
        glDeleteTextures(1, &name);
        return 0;
    }
    return name;
}

// Reads from the framebuffer bound at the moment of the call, using the size last given to
// setViewport.
std::vector<std::uint8_t> GlesRenderer::readPixels() const
{
    const std::size_t rowBytes = static_cast<std::size_t>(_pixelWidth) * 4;
    std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(_pixelHeight));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _pixelWidth, _pixelHeight, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    if (glGetError() != GL_NO_ERROR) {
        return {};
    }
    std::vector<std::uint8_t> topDown(bottomUp.size());
    // GL delivers the bottom row first. With a height of 480, output row 0 is copied from row 479
    // and output row 479 from row 0.
    for (int row = 0; row < _pixelHeight; ++row) {
        std::memcpy(&topDown[static_cast<std::size_t>(row) * rowBytes],
                    &bottomUp[static_cast<std::size_t>(_pixelHeight - 1 - row) * rowBytes], rowBytes);
    }
    return topDown;
}

// Logs a given text the first time only. After 256 different texts, new ones are dropped as well,
// which bounds the set's memory when messages contain changing names.
void GlesRenderer::reportOnce(const std::string& message)
{
    // Draw problems repeat every frame; one line each is enough.
    if (_reported.size() < 256 && _reported.insert(message).second) {
        logError("%s", message.c_str());
    }
}

} // namespace engine
