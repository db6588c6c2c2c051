"""What the Python tests of Velistra share, imported by name (PYTHONPATH=tests/support).

  x_session       a private X server with openbox, driven like a user (xdotool, screenshots, properties)
  weston_session  a private Wayland desktop (weston with XWayland) on such an X server
  wine_harness    a fresh Wine prefix for one test, from tools/windows/wine-run.sh, and the programs run in it
  layout          the program's windows as laid out in twips: places and colours of their controls
  pixels          what a screenshot shows: plain regions, text and its contrast
  program         one run of the program in an X session, its main window on screen, one scenario's run
"""
