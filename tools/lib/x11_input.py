# Sends input to $DISPLAY as a person would give it, through the X server's
# XTest extension: plain ctypes over libX11 and libXtst, so that no X tool
# beyond the X server and its libraries is needed.
#   python3 tools/lib/x11_input.py ACTION...
# An ACTION is a key chord ("Escape", "Shift+F10", "ctrl+shift+c"),
# "click:X:Y" (BUTTON 1) or "click:X:Y:BUTTON" at root coordinates, or
# "sleep:SECONDS".
import ctypes, sys, time
x = ctypes.cdll.LoadLibrary("libX11.so.6")
xtest = ctypes.cdll.LoadLibrary("libXtst.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XStringToKeysym.restype = ctypes.c_ulong
x.XStringToKeysym.argtypes = [ctypes.c_char_p]
x.XKeysymToKeycode.restype = ctypes.c_ubyte
x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x.XFlush.argtypes = [ctypes.c_void_p]
xtest.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtest.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtest.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                       ctypes.c_ulong]
display = x.XOpenDisplay(None)
if not display:
    sys.exit("x11_input.py: no display")
modifiers = {"shift": "Shift_L", "ctrl": "Control_L", "alt": "Alt_L"}

def keycode(name):
    code = x.XKeysymToKeycode(display, x.XStringToKeysym(modifiers.get(name.lower(), name).encode()))
    if code == 0:
        sys.exit("x11_input.py: no key " + name)
    return code

for action in sys.argv[1:]:
    if action.startswith("sleep:"):
        time.sleep(float(action[len("sleep:"):]))
        continue
    if action.startswith("click:"):
        parts = action.split(":")
        button = int(parts[3]) if len(parts) > 3 else 1
        xtest.XTestFakeMotionEvent(display, -1, int(parts[1]), int(parts[2]), 0)
        xtest.XTestFakeButtonEvent(display, button, 1, 0)
        xtest.XTestFakeButtonEvent(display, button, 0, 0)
    else:
        codes = [keycode(key) for key in action.split("+")]
        for code in codes:
            xtest.XTestFakeKeyEvent(display, code, 1, 0)
        for code in reversed(codes):
            xtest.XTestFakeKeyEvent(display, code, 0, 0)
    x.XFlush(display)
    # Each action as its own event, as a person's would be.
    time.sleep(0.2)
