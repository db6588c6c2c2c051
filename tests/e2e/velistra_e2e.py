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

from velistra_testing.layout import (ESCI, LABEL1, LABEL4, QUESTIONS, RICOMINCIA, SPLASH_CLIENT, SPLASH_FRAME,
                                     SPLASH_FREE_SURFACE, SPLASH_PICTURE, TITLE_PINK, TWIPS_PER_PIXEL, VAI,
                                     WINDOW_YELLOW, Rect, option_rect, slot_colour, slot_rect)
from velistra_testing.pixels import changed_outside, check_readable, dark_pixels, luminance, region_pixels
from velistra_testing.program import MainWindow, Velistra, check_splash, run_scenario
from velistra_testing.x_session import ClientListSpy, Failure, XSession, check, mapped_files, wait_for


# ---- scenarios

def scenario_splash(session, binary):
    check_splash(session, binary)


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
    return sorted({os.path.basename(path) for path in mapped_files(program.process.pid) if "/imageformats/" in path})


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
        picture = SPLASH_PICTURE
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
