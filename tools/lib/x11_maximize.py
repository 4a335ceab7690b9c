# Maximizes (or, with "restore", restores) the X window WINDOW (hex id) on
# $DISPLAY through the window manager, as its title bar button would: a
# _NET_WM_STATE client message to the root window. Plain ctypes over libX11,
# so that no X tool beyond the X server and its libraries is needed.
#   python3 tools/lib/x11_maximize.py WINDOW [restore]
import ctypes, sys
x = ctypes.cdll.LoadLibrary("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XDefaultRootWindow.restype = ctypes.c_ulong
x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
class Msg(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
d = x.XOpenDisplay(None)
root = x.XDefaultRootWindow(d)
win = int(sys.argv[1], 16)
action = 0 if len(sys.argv) > 2 and sys.argv[2] == "restore" else 1  # _NET_WM_STATE_REMOVE, _ADD
m = Msg()
m.type = 33  # ClientMessage
m.send_event = 1
m.display = d
m.window = win
m.message_type = x.XInternAtom(d, b"_NET_WM_STATE", 0)
m.format = 32
m.data[0] = action
m.data[1] = x.XInternAtom(d, b"_NET_WM_STATE_MAXIMIZED_VERT", 0)
m.data[2] = x.XInternAtom(d, b"_NET_WM_STATE_MAXIMIZED_HORZ", 0)
m.data[3] = 1
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XSendEvent(d, root, 0, (1 << 20) | (1 << 19), ctypes.byref(m))
x.XFlush.argtypes = [ctypes.c_void_p]
x.XCloseDisplay.argtypes = [ctypes.c_void_p]
x.XFlush(d)
x.XCloseDisplay(d)
