"""The program's windows as laid out: places in twips (15 twips per pixel at 96 dpi) and colours.

The main window's layout origin, below its menu bar, is found on screen by the title label's colour
(program.MainWindow).
"""

TWIPS_PER_PIXEL = 15


def px(twips):
    return round(twips / TWIPS_PER_PIXEL)


class Rect:
    def __init__(self, x, y, width, height):
        self.x, self.y, self.width, self.height = x, y, width, height

    @classmethod
    def twips(cls, left, top, width, height):
        return cls(px(left), px(top), px(width), px(height))

    def moved(self, dx, dy):
        return Rect(self.x + dx, self.y + dy, self.width, self.height)

    def grown(self, d):
        return Rect(self.x - d, self.y - d, self.width + 2 * d, self.height + 2 * d)

    def centre(self):
        return self.x + self.width // 2, self.y + self.height // 2

    def __repr__(self):
        return "Rect(%d,%d %dx%d)" % (self.x, self.y, self.width, self.height)


# ---- the splash

SPLASH_CLIENT = (px(7380), px(4245))  # 492 x 283
SPLASH_FRAME = Rect.twips(150, 60, 7080, 4050)
# A point of the frame's own surface, above the picture and left of every label.
SPLASH_FREE_SURFACE = (SPLASH_FRAME.x + 60, SPLASH_FRAME.y + 20)
# The picture (Image1, in the frame) in the splash's client area.
SPLASH_PICTURE = Rect.twips(150 + 360, 60 + 1080, 2310, 2265)

# ---- the main window

WINDOW_YELLOW = (255, 255, 192)
TITLE_PINK = (255, 192, 255)
SLOT_CYAN = (192, 255, 255)
SLOT_PEACH = (255, 224, 192)
LABEL1 = Rect.twips(1080, 120, 5535, 495)
LABEL4 = Rect.twips(8040, 120, 3375, 1335)
ESCI = Rect.twips(240, 6720, 2175, 855)
VAI = Rect.twips(2880, 6720, 2535, 855)
RICOMINCIA = Rect.twips(5880, 6720, 2535, 855)

# ---- the About window

ABOUT_CAPTION = "Informazioni su Velistra"
ABOUT_CLIENT = Rect.twips(2340, 1935, 5730, 3555)  # on the screen: 156, 129, 382 x 237
ABOUT_OK = Rect.twips(4245, 2625, 1260, 345)
ABOUT_SYS_INFO = Rect.twips(4260, 3075, 1245, 345)

# Question index -> (option left, top in twips, answer slot name, slot left, top in twips)
QUESTIONS = [
    (120, 1080, "Label5", 2640, 1080), (120, 1560, "Label6", 2640, 1560), (120, 2040, "Label7", 2640, 2040),
    (120, 2520, "Label8", 2640, 2520), (120, 3000, "Label9", 2640, 3000), (120, 3480, "Label10", 2640, 3480),
    (120, 3960, "Label11", 2640, 3960), (120, 4440, "Label12", 2640, 4440), (120, 4920, "Label13", 2640, 4920),
    (120, 5400, "Label14", 2640, 5400), (120, 5880, "Label15", 2640, 5880), (5760, 1560, "Label16", 8280, 1560),
    (5760, 2040, "Label3", 8280, 2040), (5760, 2520, "Label2", 8280, 2520), (5760, 3000, "Label17", 8280, 3000),
    (5760, 3480, "Label18", 8280, 3480), (5760, 3960, "Label19", 8280, 3960), (5760, 4440, "Label20", 8280, 4440),
    (5760, 4920, "Label21", 8280, 4920), (5760, 5400, "Label22", 8280, 5400), (5760, 5880, "Label23", 8280, 5880),
]


def option_rect(index):
    left, top = QUESTIONS[index][:2]
    return Rect.twips(left, top, 2535, 495)


def slot_rect(index):
    left, top = QUESTIONS[index][3:]
    return Rect.twips(left, top, 3135, 495)


def slot_colour(index):
    # Rows alternate by their top: 1080, 2040, ... cyan; 1560, 2520, ... peach.
    return SLOT_CYAN if (QUESTIONS[index][4] - 1080) % 960 == 0 else SLOT_PEACH
