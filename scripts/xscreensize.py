#!/usr/bin/env python3
"""Changes the size of screen 0 of a local X server through the RandR
extension (the check scripts' stand-in for a display that changes size).
Usage: xscreensize.py DISPLAY WIDTH HEIGHT   (DISPLAY like :94)
Exits 1 when the server refuses."""
import socket
import struct
import sys


def pad(n):
    return (4 - n % 4) % 4


def read_exact(s, n):
    data = b""
    while len(data) < n:
        chunk = s.recv(n - len(data))
        if not chunk:
            raise SystemExit("the X server closed the connection")
        data += chunk
    return data


def reply(s):
    """The next reply (32 bytes and its extra data); an error ends the program."""
    head = read_exact(s, 32)
    if head[0] == 0:
        raise SystemExit("the X server refused: error %d (request %d.%d)" % (head[1], head[10], struct.unpack("<H", head[8:10])[0]))
    extra = struct.unpack("<I", head[4:8])[0] * 4
    return head + read_exact(s, extra)


def main():
    display, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    number = display.lstrip(":").split(".")[0]
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.connect("/tmp/.X11-unix/X" + number)
    s.sendall(struct.pack("<BxHHHHxx", ord("l"), 11, 0, 0, 0))
    head = read_exact(s, 8)
    if head[0] != 1:
        raise SystemExit("the X server refused the connection")
    setup = read_exact(s, struct.unpack("<H", head[6:8])[0] * 4)
    vendor_len = struct.unpack("<H", setup[16:18])[0]
    formats = setup[21]
    root_at = 32 + vendor_len + pad(vendor_len) + 8 * formats
    root = struct.unpack("<I", setup[root_at:root_at + 4])[0]
    dpi_w, dpi_h = struct.unpack("<HH", setup[root_at + 20:root_at + 24])  # width, height in pixels
    mm_w, mm_h = struct.unpack("<HH", setup[root_at + 24:root_at + 28])

    name = b"RANDR"
    s.sendall(struct.pack("<BxHHxx", 98, 2 + (len(name) + pad(len(name))) // 4, len(name)) + name + b"\0" * pad(len(name)))
    r = reply(s)
    if not r[8]:
        raise SystemExit("the X server has no RandR")
    major = r[9]
    s.sendall(struct.pack("<BBHII", major, 0, 3, 1, 2))  # RRQueryVersion 1.2
    reply(s)

    # The first output that has a CRTC, and the CRTC.
    s.sendall(struct.pack("<BBHI", major, 8, 2, root))  # RRGetScreenResources
    r = reply(s)
    config_time = struct.unpack("<I", r[12:16])[0]
    crtcs, outputs, modes = struct.unpack("<HHH", r[16:22])
    output_ids = struct.unpack("<%dI" % outputs, r[32 + 4 * crtcs:32 + 4 * crtcs + 4 * outputs])
    # The modes the server knows, by size.
    known = {}
    at = 32 + 4 * crtcs + 4 * outputs
    for k in range(modes):
        mode_id, mode_w, mode_h = struct.unpack("<IHH", r[at + 32 * k:at + 32 * k + 8])
        known.setdefault((mode_w, mode_h), mode_id)
    output = crtc = 0
    for o in output_ids:
        s.sendall(struct.pack("<BBHII", major, 9, 3, o, config_time))  # RRGetOutputInfo
        info = reply(s)
        if struct.unpack("<I", info[12:16])[0]:
            output, crtc = o, struct.unpack("<I", info[12:16])[0]
            break
    if not crtc:
        raise SystemExit("the X server shows no output with a CRTC")

    # A mode of the new size (made when the server has none), given to the output.
    mode = known.get((width, height))
    if mode is None:
        name = ("tessivar-%dx%d" % (width, height)).encode()
        mode_info = struct.pack("<IHHIHHHHHHHHI", 0, width, height, 60 * width * height, width, width, width, 0,
                                height, height, height, len(name), 0)
        s.sendall(struct.pack("<BBHI", major, 16, 10 + (len(name) + pad(len(name))) // 4, root) + mode_info
                  + name + b"\0" * pad(len(name)))  # RRCreateMode
        mode = struct.unpack("<I", reply(s)[8:12])[0]
    s.sendall(struct.pack("<BBHII", major, 18, 3, output, mode))  # RRAddOutputMode

    def set_crtc():
        s.sendall(struct.pack("<BBHIIIhhIHxxI", major, 21, 8, crtc, 0, config_time, 0, 0, mode, 1, output))
        status = reply(s)[1]
        if status:
            raise SystemExit("the X server refused the mode: status %d" % status)

    def set_screen():
        new_mm_w = max(1, round(mm_w * width / max(1, dpi_w)))
        new_mm_h = max(1, round(mm_h * height / max(1, dpi_h)))
        s.sendall(struct.pack("<BBHIHHII", major, 7, 5, root, width, height, new_mm_w, new_mm_h))  # RRSetScreenSize
        s.sendall(struct.pack("<BxH", 43, 1))  # GetInputFocus: its reply (or an error first) ends the exchange
        reply(s)

    # The screen holds the CRTC at every moment: a smaller CRTC first when
    # shrinking, a larger screen first when growing.
    if width <= dpi_w and height <= dpi_h:
        set_crtc()
        set_screen()
    else:
        set_screen()
        set_crtc()

if __name__ == "__main__":
    main()
