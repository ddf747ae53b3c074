#pragma once
// An OpenGL ES 2 context with no display: Mesa's surfaceless EGL platform
// (falling back to the default display) and an RGBA8 pbuffer made current
// on the calling thread. Tests draw through the GLES renderer into it.
#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <string>

namespace gltest {

class EglOffscreen {
public:
    EglOffscreen(int width, int height) : _width(width), _height(height) { _ok = open(); }
    ~EglOffscreen() { close(); }
    EglOffscreen(const EglOffscreen&) = delete;
    EglOffscreen& operator=(const EglOffscreen&) = delete;

    // False, with why(), when this machine gives no GLES 2 context.
    bool ok() const { return _ok; }
    const std::string& why() const { return _why; }

    // Throws the context away and makes a fresh one, as a phone does when
    // the app goes to the background: every GL name of the old one is gone.
    bool recreateContext()
    {
        eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(_display, _context);
        _context = EGL_NO_CONTEXT;
        return makeContext();
    }

private:
    bool fail(const std::string& what)
    {
        _why = what + " (EGL error 0x" + hex(eglGetError()) + ")";
        return false;
    }

    static std::string hex(EGLint value)
    {
        static const char digits[] = "0123456789abcdef";
        std::string out;
        for (int shift = 12; shift >= 0; shift -= 4) out += digits[(value >> shift) & 0xf];
        return out;
    }

    bool open()
    {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            _display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        }
        if (_display == EGL_NO_DISPLAY) _display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (_display == EGL_NO_DISPLAY) return fail("no EGL display");
        EGLint major = 0, minor = 0;
        if (!eglInitialize(_display, &major, &minor)) {
            _display = EGL_NO_DISPLAY;
            return fail("eglInitialize failed");
        }
        const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                     EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                     EGL_NONE};
        EGLint count = 0;
        if (!eglChooseConfig(_display, attributes, &_config, 1, &count) || count < 1) {
            return fail("no RGBA8 pbuffer config for GLES 2");
        }
        const EGLint size[] = {EGL_WIDTH, _width, EGL_HEIGHT, _height, EGL_NONE};
        _surface = eglCreatePbufferSurface(_display, _config, size);
        if (_surface == EGL_NO_SURFACE) return fail("cannot create a pbuffer");
        return makeContext();
    }

    bool makeContext()
    {
        eglBindAPI(EGL_OPENGL_ES_API);
        const EGLint version[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
        _context = eglCreateContext(_display, _config, EGL_NO_CONTEXT, version);
        if (_context == EGL_NO_CONTEXT) return fail("cannot create a GLES 2 context");
        if (!eglMakeCurrent(_display, _surface, _surface, _context)) return fail("cannot make the context current");
        return true;
    }

    void close()
    {
        if (_display == EGL_NO_DISPLAY) return;
        eglMakeCurrent(_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (_context != EGL_NO_CONTEXT) eglDestroyContext(_display, _context);
        if (_surface != EGL_NO_SURFACE) eglDestroySurface(_display, _surface);
        // The display stays initialised: terminating it unloads the driver,
        // which leaves the leak checker with leaks it cannot attribute.
        _display = EGL_NO_DISPLAY;
    }

    int _width;
    int _height;
    EGLDisplay _display = EGL_NO_DISPLAY;
    EGLConfig _config = nullptr;
    EGLSurface _surface = EGL_NO_SURFACE;
    EGLContext _context = EGL_NO_CONTEXT;
    bool _ok = false;
    std::string _why;
};

} // namespace gltest
