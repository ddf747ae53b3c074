"""Flat shapes with dark outlines, drawn supersampled and scaled down so the
edges come out smooth. Coordinates are final pixels with y down (picture
space); the armature code converts from its y-up space itself."""
import os

from PIL import Image, ImageDraw, ImageFont

SUPERSAMPLE = 4
OUTLINE = (34, 26, 30, 255)
FONT_LATIN = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
FONT_CJK = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"


def rgba(colour, alpha=255):
    return tuple(colour[:3]) + ((colour[3],) if len(colour) > 3 else (alpha,))


def shade(colour, factor):
    """Darker (factor < 1) or lighter (factor > 1) version of a colour."""
    if factor <= 1:
        c = [int(v * factor) for v in colour[:3]]
    else:
        c = [int(v + (255 - v) * (factor - 1)) for v in colour[:3]]
    return tuple(max(0, min(255, v)) for v in c) + tuple(colour[3:4])


class Canvas:
    def __init__(self, width, height, background=(0, 0, 0, 0)):
        self.width = width
        self.height = height
        s = SUPERSAMPLE
        self.image = Image.new("RGBA", (max(1, round(width * s)), max(1, round(height * s))), rgba(background))
        self.pen = ImageDraw.Draw(self.image)

    def _box(self, x0, y0, x1, y1):
        s = SUPERSAMPLE
        return [min(x0, x1) * s, min(y0, y1) * s, max(x0, x1) * s, max(y0, y1) * s]

    def rect(self, x0, y0, x1, y1, fill, radius=0, outline=OUTLINE, width=2):
        s = SUPERSAMPLE
        self.pen.rounded_rectangle(self._box(x0, y0, x1, y1), radius=radius * s, fill=rgba(fill),
                                   outline=rgba(outline) if outline else None, width=int(width * s) if outline else 0)

    def ellipse(self, x0, y0, x1, y1, fill, outline=OUTLINE, width=2):
        s = SUPERSAMPLE
        self.pen.ellipse(self._box(x0, y0, x1, y1), fill=rgba(fill),
                         outline=rgba(outline) if outline else None, width=int(width * s) if outline else 0)

    def circle(self, cx, cy, r, fill, outline=OUTLINE, width=2):
        self.ellipse(cx - r, cy - r, cx + r, cy + r, fill, outline, width)

    def polygon(self, points, fill, outline=OUTLINE, width=2):
        s = SUPERSAMPLE
        pts = [(x * s, y * s) for x, y in points]
        self.pen.polygon(pts, fill=rgba(fill))
        if outline:
            self.pen.line(pts + [pts[0]], fill=rgba(outline), width=int(width * s), joint="curve")

    def line(self, points, colour, width=2):
        s = SUPERSAMPLE
        self.pen.line([(x * s, y * s) for x, y in points], fill=rgba(colour), width=int(width * s), joint="curve")

    def text(self, cx, cy, text, size, fill, font=FONT_LATIN, outline=OUTLINE, stroke=2):
        s = SUPERSAMPLE
        face = ImageFont.truetype(font, int(size * s))
        self.pen.text((cx * s, cy * s), text, fill=rgba(fill), font=face, anchor="mm",
                      stroke_width=int(stroke * s) if outline else 0, stroke_fill=rgba(outline) if outline else None)

    def paste(self, other, x, y):
        """Composites another canvas with its top-left at (x, y)."""
        s = SUPERSAMPLE
        self.image.alpha_composite(other.image, (round(x * s), round(y * s)))

    def finish(self):
        w, h = max(1, round(self.width)), max(1, round(self.height))
        return self.image.resize((w, h), Image.LANCZOS)


def save_png(image, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    image.save(path, "PNG", optimize=True)


def save_jpg(image, path, quality=85):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    image.convert("RGB").save(path, "JPEG", quality=quality, optimize=True)
