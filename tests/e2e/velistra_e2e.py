#!/usr/bin/python3
"""End-to-end checks of the real Velistra program under Xvfb and openbox.

  velistra_e2e.py BINARY SCENARIO [DIR]    run one scenario, exit 0 when it holds
  velistra_e2e.py BINARY screenshots DIR   save DIR/splash.png and DIR/main-window.png

Scenarios:
  splash            the splash comes up centred, with no title bar and no task-bar entry
  key-letter        a letter on the splash ends the program, status 0, no main window
  key-escape        the same with Esc
  key-arrow         arrow keys leave the splash open (a later frame click still opens the main window)
  main-window       a click on the splash's frame opens the maximised window "Velistra"
  answers           VAI writes into the selected question's slot only, Ricomincia empties it, Esci ends (status 0)
  dark-theme        under qt6ct's dark colour scheme every text of the splash, the main window and the About
                    window stands out from its background by 4.5:1 at least (measured on the screen)
  scale-1.5         at QT_SCALE_FACTOR 1.5 the splash and the About window show, painted, at their scaled
                    sizes, the main window opens between them and takes the focus, and the program stays
                    alive (screenshots into FOLDER if given)
  scale-1.75        the same at QT_SCALE_FACTOR 1.75
  xft-dpi-144       the same with Xft.dpi 144 in the X resources, as `xrdb -override` sets it

The program is driven like a user, through xdotool, and checked through window
properties and screenshots.  Control positions come from the window layout in
twips (15 twips per pixel at 96 dpi); the main window's layout origin, below
its menu bar, is found on screen by the title label's colour.
"""

import argparse
import os
import sys

from PIL import ImageChops

from x_session import ClientListSpy, Failure, XSession, wait_for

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


# ---- looking at pixels

def region_pixels(image, rect):
    pixels = image.load()
    for y in range(max(rect.y, 0), min(rect.y + rect.height, image.height)):
        for x in range(max(rect.x, 0), min(rect.x + rect.width, image.width)):
            yield pixels[x, y]


def is_plain(image, rect, colour):
    return all(p == colour for p in region_pixels(image, rect))


def dark_pixels(image, rect):
    return sum(1 for r, g, b in region_pixels(image, rect) if r * 299 + g * 587 + b * 114 < 100 * 1000)


def bounding_box(image, colour, within):
    xs, ys = [], []
    pixels = image.load()
    for y in range(within.y, within.y + within.height):
        for x in range(within.x, within.x + within.width):
            if pixels[x, y] == colour:
                xs.append(x)
                ys.append(y)
    if not xs:
        return None
    return Rect(min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)


def changed_outside(before, after, allowed):
    """The box around the pixels that differ between two screenshots outside the allowed rectangles, or None."""
    difference = ImageChops.difference(before, after)
    for r in allowed:
        difference.paste((0, 0, 0), (r.x, r.y, r.x + r.width, r.y + r.height))
    return difference.getbbox()


def luminance(colour):
    def channel(value):
        c = value / 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = colour[:3]
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b)


def contrast(a, b):
    """The WCAG 2 contrast ratio of two colours."""
    la, lb = luminance(a), luminance(b)
    return (max(la, lb) + 0.05) / (min(la, lb) + 0.05)


def painted_text(image, rect):
    """What a region shows: its background (the commonest colour), its ink (the colour that stands out most from
    it), their contrast and how many pixels differ visibly from the background."""
    counts = {}
    for p in region_pixels(image, rect):
        counts[p] = counts.get(p, 0) + 1
    background = max(counts, key=counts.get)
    ink = max(counts, key=lambda c: contrast(c, background))
    marked = sum(n for c, n in counts.items() if contrast(c, background) >= 1.5)
    return background, ink, contrast(ink, background), marked


def check_readable(image, rect, what):
    background, ink, ratio, marked = painted_text(image, rect)
    check(marked >= 10, "%s shows no text (background %s)" % (what, background))
    check(ratio >= 4.5, "%s: text %s on %s, contrast %.2f" % (what, ink, background, ratio))
    return background


def check(condition, message):
    if not condition:
        raise Failure(message)


# ---- the program

class Velistra:
    """One run of the program in a session."""

    def __init__(self, session, binary, env=None):
        self.session = session
        self.process = session.launch([binary], name="velistra", env=env)

    def alive(self):
        return self.process.poll() is None

    def wait_exit(self):
        wait_for(lambda: not self.alive(), "the program to end")
        return self.process.returncode

    def windows(self):
        check(self.alive(), "the program ended unexpectedly (status %s): %s"
              % (self.process.returncode, self.session.log_text("velistra")[-2000:]))
        return self.session.windows_of(self.process.pid)

    def wait_splash(self):
        def shown():
            found = self.windows()
            return found[0] if len(found) == 1 else None
        splash = wait_for(shown, "the splash window to be shown")
        # Until openbox has placed it, the window may still move.
        wait_for(lambda: self.session.frame_extents(splash.id) is not None, "openbox to take the splash in")
        return wait_for(lambda: self.session.geometry(splash.id), "the splash to stay viewable")

    def wait_focus(self, window):
        # A user's key goes to the focused window; the splash must have the focus to see it.
        wait_for(lambda: self.session.focused_window() == window.id, "the splash to have the keyboard focus")

    def splash_client_origin(self, splash):
        # Any border the window draws itself lies evenly around the stored client area.
        return splash.x + (splash.width - SPLASH_CLIENT[0]) // 2, splash.y + (splash.height - SPLASH_CLIENT[1]) // 2

    def click_splash_frame(self, splash):
        x0, y0 = self.splash_client_origin(splash)
        self.session.click(x0 + SPLASH_FREE_SURFACE[0], y0 + SPLASH_FREE_SURFACE[1])

    def wait_main_window(self, splash):
        def opened():
            for window in self.windows():
                if window.id != splash.id and self.session.wm_name(window.id) == "Velistra":
                    return window
            return None
        main = wait_for(opened, 'a window titled "Velistra"')
        wait_for(lambda: {"_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ"}
                 <= self.session.atoms(main.id, "_NET_WM_STATE"), "the main window to be maximised")
        return wait_for(lambda: self.session.geometry(main.id), "the main window to stay viewable")


class MainWindow:
    """The main window on screen, with its layout origin located by the title label."""

    def __init__(self, session, window):
        self.session = session
        self.window = window
        client = Rect(window.x, window.y, window.width, window.height)

        def title_label():
            return bounding_box(session.screenshot(), TITLE_PINK, client)
        label1 = wait_for(title_label, "the title label to be painted")
        self.origin = (label1.x - LABEL1.x, label1.y - LABEL1.y)
        menu_bar = self.origin[1] - window.y
        check(abs(label1.width - LABEL1.width) <= 1 and abs(label1.height - LABEL1.height) <= 1,
              "title label is %r, expected %dx%d" % (label1, LABEL1.width, LABEL1.height))
        check(self.origin[0] == window.x, "layout does not start at the client's left edge: %r" % (self.origin,))
        check(10 <= menu_bar <= 60, "no menu bar above the layout (layout starts %d px below the client)" % menu_bar)

    def on_screen(self, rect):
        return rect.moved(*self.origin)

    def slot(self, index):
        # Neighbouring controls overlap by one pixel; look inside that seam.
        return self.on_screen(slot_rect(index)).grown(-2)

    def empty_slots(self, image):
        return [i for i in range(21) if is_plain(image, self.slot(i), slot_colour(i))]

    def click(self, rect):
        self.session.click(*self.on_screen(rect).centre())


# ---- scenarios

def scenario_splash(session, binary, env=None):
    program = Velistra(session, binary, env=env)
    splash = program.wait_splash()
    kinds = session.atoms(splash.id, "_NET_WM_WINDOW_TYPE")
    states = session.atoms(splash.id, "_NET_WM_STATE")
    check("_NET_WM_WINDOW_TYPE_SPLASH" in kinds or "_NET_WM_STATE_SKIP_TASKBAR" in states,
          "the splash would get a task-bar entry: type %s, state %s" % (kinds, states))
    extents = session.frame_extents(splash.id)
    check(extents == (0, 0, 0, 0), "openbox decorates the splash (frame extents %s): it has a title bar" % (extents,))
    check(SPLASH_CLIENT[0] <= splash.width <= SPLASH_CLIENT[0] + 8
          and SPLASH_CLIENT[1] <= splash.height <= SPLASH_CLIENT[1] + 8,
          "splash is %dx%d, expected its %dx%d client area and a thin border" % ((splash.width, splash.height)
                                                                               + SPLASH_CLIENT))
    dx = splash.x + splash.width / 2 - session.width / 2
    dy = splash.y + splash.height / 2 - session.height / 2
    check(abs(dx) <= 1 and abs(dy) <= 1, "splash %r is not centred on the %dx%d screen" % (splash, session.width,
                                                                                          session.height))
    check(program.alive(), "the program ended by itself")
    return program


def scenario_key(name):
    def run(session, binary):
        with ClientListSpy(session) as spy:
            program = Velistra(session, binary)
            splash = program.wait_splash()
            program.wait_focus(splash)
            session.key(name)
            status = program.wait_exit()
            check(status == 0, "the program ended with status %s after the key %s" % (status, name))
            others = spy.seen() - {splash.id}
        check(not others, "windows other than the splash were shown: %s" % ", ".join("0x%x" % w for w in others))
    return run


def scenario_key_arrow(session, binary):
    program = Velistra(session, binary)
    splash = program.wait_splash()
    program.wait_focus(splash)
    for key in ("Right", "Left", "Up", "Down"):
        session.key(key)
    # X delivers events in order: the click reaches the program after the arrows.
    # Had an arrow closed the splash, the program would be gone and no main window could open.
    program.click_splash_frame(splash)
    program.wait_main_window(splash)


def image_plugins(program):
    """The names of the image plug-ins loaded into the program so far."""
    with open("/proc/%d/maps" % program.process.pid) as maps:
        return sorted({line.rsplit("/", 1)[-1].strip() for line in maps if "/imageformats/" in line})


def scenario_main_window(session, binary):
    program = Velistra(session, binary)
    splash = program.wait_splash()
    program.click_splash_frame(splash)
    main = program.wait_main_window(splash)
    wait_for(lambda: session.geometry(splash.id) is None, "the splash to close")
    check([w.id for w in program.windows()] == [main.id], "windows besides the main window: %s" % program.windows())
    kinds = session.atoms(main.id, "_NET_WM_WINDOW_TYPE")
    check(not kinds or kinds == {"_NET_WM_WINDOW_TYPE_NORMAL"}, "main window is of type %s" % kinds)
    extents = session.frame_extents(main.id)
    check(extents and extents[2] > 0, "main window has no title bar (frame extents %s)" % (extents,))
    form = MainWindow(session, main)
    image = session.screenshot()
    check(form.empty_slots(image) == list(range(21)), "slots not empty at start: %s"
          % sorted(set(range(21)) - set(form.empty_slots(image))))
    check(image.getpixel((form.origin[0] + 2, form.origin[1] + 2)) == WINDOW_YELLOW, "window is not yellow")
    # Its icon is compiled in and the style's pictures are read only when drawn:
    # opening it has loaded no image plug-in.
    plugins = image_plugins(program)
    check(not plugins, "opening the main window loaded image plug-ins: %s" % ", ".join(plugins))


def ask(form, index, before_answers):
    """Selects a question, presses VAI and checks that exactly its slot received text."""
    session = form.session
    form.click(option_rect(index))
    before = session.screenshot()
    form.click(VAI)
    after = wait_for(lambda: (lambda shot: shot if dark_pixels(shot, form.slot(index)) >= 20 else None)(
        session.screenshot()), "text in the slot of question %d (%s)" % (index, QUESTIONS[index][2]))
    # Only the slot, the clicked option (focus, hover) and the buttons (focus, press) may change.
    allowed = [form.on_screen(slot_rect(index)), form.on_screen(option_rect(index)).grown(3)]
    allowed += [form.on_screen(b).grown(3) for b in (ESCI, VAI, RICOMINCIA)]
    stray = changed_outside(before, after, allowed)
    check(stray is None, "VAI on question %d also changed pixels elsewhere, within %s" % (index, stray))
    expected_empty = [i for i in range(21) if i != index and i not in before_answers]
    check(form.empty_slots(after) == expected_empty, "after VAI on question %d the empty slots are %s"
          % (index, form.empty_slots(after)))
    return after


def scenario_answers(session, binary):
    program = Velistra(session, binary)
    splash = program.wait_splash()
    program.click_splash_frame(splash)
    form = MainWindow(session, program.wait_main_window(splash))

    first, second = 13, 4  # Label2 in the right column, Label9 in the left one
    shot = ask(form, first, before_answers=[])
    answer = list(region_pixels(shot, form.slot(first)))
    shot = ask(form, second, before_answers=[first])
    check(list(region_pixels(shot, form.slot(first))) == answer, "the earlier answer changed")

    form.click(RICOMINCIA)
    wait_for(lambda: form.empty_slots(session.screenshot()) == list(range(21)), "Ricomincia to empty every slot")
    check(program.alive(), "Ricomincia ended the program")

    form.click(ESCI)
    status = program.wait_exit()
    check(status == 0, "Esci ended the program with status %s" % status)


def dark_theme(session):
    """The environment of a user who chose qt6ct's dark colour scheme with the Fusion style."""
    config = os.path.join(session.scratch_dir(), "config")
    os.makedirs(os.path.join(config, "qt6ct"), exist_ok=True)
    scheme = "/usr/share/qt6ct/colors/darker.conf"
    check(os.path.exists(scheme), "qt6ct's colour schemes are not installed (see tools/debian-packages.txt)")
    with open(os.path.join(config, "qt6ct", "qt6ct.conf"), "w") as f:
        f.write("[Appearance]\ncolor_scheme_path=%s\ncustom_palette=true\nstyle=Fusion\n" % scheme)
    return {"QT_QPA_PLATFORMTHEME": "qt6ct", "XDG_CONFIG_HOME": config}


def scenario_dark_theme(session, binary):
    program = Velistra(session, binary, env=dark_theme(session))
    splash = program.wait_splash()
    x0, y0 = program.splash_client_origin(splash)

    def splash_painted():
        image = session.screenshot()
        return image if dark_pixels(image, Rect(splash.x, splash.y, splash.width, splash.height)) > 500 else None
    image = wait_for(splash_painted, "the splash to be painted")
    # The theme is in force: the splash's surface is dark.
    surface = image.getpixel((x0 + SPLASH_FREE_SURFACE[0], y0 + SPLASH_FREE_SURFACE[1]))
    check(luminance(surface) < 0.2, "the dark theme did not reach the program: the splash is %s" % (surface,))
    frame = SPLASH_FRAME.moved(x0, y0)
    for name, box in (("product name", Rect.twips(2520, 1140, 2970, 765)), ("platform", Rect.twips(5580, 2340, 1275, 360)),
                      ("credit line", Rect.twips(4560, 3060, 2415, 255))):
        check_readable(image, box.moved(frame.x, frame.y), "splash " + name)

    program.click_splash_frame(splash)
    form = MainWindow(session, program.wait_main_window(splash))
    asked = []
    for index in (0, 1, 13, 14):  # both slot colours in both columns
        ask(form, index, before_answers=asked)
        asked.append(index)
    # Away from the controls, so that no focus frame or hover joins the text.
    session.click(form.window.x + form.window.width - 5, form.window.y + form.window.height - 5)
    image = session.screenshot()
    check(check_readable(image, form.on_screen(LABEL1).grown(-2), "Label1") == TITLE_PINK, "Label1 lost its pink")
    check_readable(image, form.on_screen(LABEL4).grown(-2), "Label4")
    for index in range(21):
        option = form.on_screen(option_rect(index)).grown(-2)
        # The caption, right of the option mark.
        check_readable(image, Rect(option.x + 20, option.y, option.width - 20, option.height), "question %d" % index)
    for index in asked:
        check(check_readable(image, form.slot(index), "slot of question %d" % index) == slot_colour(index),
              "the slot of question %d lost its colour" % index)
    for name, button in (("Esci", ESCI), ("VAI", VAI), ("Ricomincia", RICOMINCIA)):
        face = check_readable(image, form.on_screen(button).grown(-6), name)
        check(luminance(face) < 0.2, "%s does not take the dark theme's button face: %s" % (name, face))
    menu = Rect(form.window.x, form.window.y, 90, form.origin[1] - form.window.y)
    check(luminance(check_readable(image, menu, "the menu bar")) < 0.2, "the menu bar is not dark")

    # The About window: its labels on the theme's dark surface, in the theme's text colour.
    session.click(form.window.x + 40, (form.window.y + form.origin[1]) // 2)
    about = wait_for(lambda: next((w for w in program.windows() if session.wm_name(w.id) == "Informazioni su Velistra"),
                                  None), "the About window")
    wait_for(lambda: session.focused_window() == about.id, "the About window to have the focus")
    about = wait_for(lambda: session.geometry(about.id), "the About window to stay viewable")

    def about_painted():
        shot = session.screenshot()
        box = Rect.twips(1050, 1125, 3885, 1170).moved(about.x, about.y)
        # Painted once the description shows any text at all, readable or not.
        return shot if len(set(region_pixels(shot, box))) > 4 else None
    image = wait_for(about_painted, "the About window to be painted")
    for name, box in (("lblTitle", Rect.twips(1050, 240, 3885, 480)), ("lblVersion", Rect.twips(1050, 780, 3885, 225)),
                      ("lblDescription", Rect.twips(1050, 1125, 3885, 1170)),
                      ("lblDisclaimer", Rect.twips(255, 2625, 3870, 825))):
        background = check_readable(image, box.moved(about.x, about.y), name)
        check(luminance(background) < 0.2, "%s is not on the dark theme's surface: %s" % (name, background))
    session.key("Escape")
    wait_for(lambda: session.geometry(about.id) is None, "Esc to close the About window")
    form.click(ESCI)
    check(program.wait_exit() == 0, "Esci did not end the program with status 0")


def scenario_scale(ratio, env=None, resources=None):
    """The road of a run on a screen scaled by `ratio`: splash, main window, About window."""
    def run(session, binary, folder=None):
        if resources:
            # What `xrdb -override` does: the resources go on the root window, where Qt reads them at start.
            session.run("xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set", "RESOURCE_MANAGER", resources)
        program = Velistra(session, binary, env=env)
        splash = program.wait_splash()
        client = (round(SPLASH_CLIENT[0] * ratio), round(SPLASH_CLIENT[1] * ratio))
        border = round(8 * ratio)  # the thin border the splash draws around its client area, scaled too
        check(client[0] <= splash.width <= client[0] + border and client[1] <= splash.height <= client[1] + border,
              "splash is %dx%d, expected %dx%d and a thin border at %g" % ((splash.width, splash.height) + client
                                                                           + (ratio,)))
        box = Rect(splash.x, splash.y, splash.width, splash.height)
        picture = Rect.twips(150 + 360, 60 + 1080, 2310, 2265)
        picture = Rect(round(picture.x * ratio), round(picture.y * ratio), round(picture.width * ratio),
                       round(picture.height * ratio)).moved(splash.x + (splash.width - client[0]) // 2,
                                                            splash.y + (splash.height - client[1]) // 2)

        def painted():
            shot = session.screenshot()
            # The picture is painted: its warm reds fill a good part of its place.
            red = sum(1 for r, g, b in region_pixels(shot, picture) if r > 150 and g < 120)
            return shot if red > picture.width * picture.height // 20 and dark_pixels(shot, box) > 500 else None
        shot = wait_for(painted, "the splash and its picture to be painted")
        check(program.alive(), "the program ended after painting the splash")
        if folder:
            shot.crop((box.x, box.y, box.x + box.width, box.y + box.height)).save(
                os.path.join(folder, "splash.png"))

        x0 = splash.x + (splash.width - client[0]) // 2
        y0 = splash.y + (splash.height - client[1]) // 2
        session.click(x0 + round(SPLASH_FREE_SURFACE[0] * ratio), y0 + round(SPLASH_FREE_SURFACE[1] * ratio))
        main = program.wait_main_window(splash)
        wait_for(lambda: session.focused_window() == main.id, "the main window to have the focus")
        session.key("F1")
        about = wait_for(lambda: next((w for w in program.windows() if session.wm_name(w.id)
                                       == "Informazioni su Velistra"), None), "the About window")
        about = wait_for(lambda: session.geometry(about.id), "the About window to stay viewable")
        size = (round(5730 / TWIPS_PER_PIXEL * ratio), round(3555 / TWIPS_PER_PIXEL * ratio))
        check(abs(about.width - size[0]) <= 2 and abs(about.height - size[1]) <= 2,
              "About window is %dx%d, expected %dx%d" % ((about.width, about.height) + size))
        icon = Rect(round(16 * ratio), round(16 * ratio), round(36 * ratio), round(36 * ratio)).moved(about.x, about.y)
        shot = wait_for(lambda: (lambda image: image if len(set(region_pixels(image, icon))) > 4 else None)(
            session.screenshot()), "the About window's picture to be painted")
        check(program.alive(), "the program ended after opening the About window")
        # Its picture is compiled in too, made for the screen from its pixels.
        plugins = image_plugins(program)
        check(not plugins, "opening the About window loaded image plug-ins: %s" % ", ".join(plugins))
        if folder:
            shot.save(os.path.join(folder, "windows.png"))
        session.key("Escape")
        wait_for(lambda: session.geometry(about.id) is None, "Esc to close the About window")
        check(program.alive(), "the program ended after closing the About window")
    return run


def take_screenshots(binary, folder):
    """The README pictures: the splash, and the main window after a few answers."""
    os.makedirs(folder, exist_ok=True)
    with XSession(800, 600) as session:
        program = Velistra(session, binary)
        splash = program.wait_splash()
        wait_for(lambda: dark_pixels(session.screenshot(), Rect(splash.x, splash.y, splash.width, splash.height))
                 > 500, "the splash to be painted")
        session.screenshot().crop((splash.x, splash.y, splash.x + splash.width, splash.y + splash.height)).save(
            os.path.join(folder, "splash.png"), optimize=True)
        program.click_splash_frame(splash)
        form = MainWindow(session, program.wait_main_window(splash))
        asked = []
        for index in (0, 13, 6, 16):
            ask(form, index, before_answers=asked)
            asked.append(index)
        session.screenshot().save(os.path.join(folder, "main-window.png"), optimize=True)
        form.click(ESCI)
        program.wait_exit()


SCENARIOS = {
    "splash": scenario_splash,
    "key-letter": scenario_key("a"),
    "key-escape": scenario_key("Escape"),
    "key-arrow": scenario_key_arrow,
    "main-window": scenario_main_window,
    "answers": scenario_answers,
    "dark-theme": scenario_dark_theme,
    "scale-1.5": scenario_scale(1.5, env={"QT_SCALE_FACTOR": "1.5"}),
    "scale-1.75": scenario_scale(1.75, env={"QT_SCALE_FACTOR": "1.75"}),
    "xft-dpi-144": scenario_scale(1.5, resources="Xft.dpi:\t144\n"),
}


def run_scenario(name, scenario, binary, folder=None):
    """Runs one scenario in a fresh X session; prints its verdict and returns the exit status."""
    try:
        with XSession() as session:
            try:
                scenario(session, binary, **({"folder": folder} if folder else {}))
            except Failure:
                sys.stderr.write("program output:\n%s\n" % session.log_text("velistra")[-4000:])
                raise
    except Failure as failure:
        print("FAILED %s: %s" % (name, failure))
        return 1
    print("passed %s" % name)
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("binary")
    parser.add_argument("scenario", choices=sorted(SCENARIOS) + ["screenshots"])
    parser.add_argument("folder", nargs="?", help="where screenshots go")
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    if args.scenario != "screenshots":
        if args.folder:
            os.makedirs(args.folder, exist_ok=True)
        return run_scenario(args.scenario, SCENARIOS[args.scenario], binary, args.folder)
    try:
        take_screenshots(binary, args.folder or "docs")
    except Failure as failure:
        print("FAILED screenshots: %s" % failure)
        return 1
    print("passed screenshots")
    return 0


if __name__ == "__main__":
    sys.exit(main())
