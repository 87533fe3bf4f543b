"""Just enough of the D-Bus wire format for a fake bus: the authentication
lines, reading a message's header, and writing replies, errors and signals
with string bodies. Little-endian only, as libdbus and GDBus write on x86."""

import struct

METHOD_CALL, METHOD_RETURN, ERROR, SIGNAL = 1, 2, 3, 4
NO_REPLY_EXPECTED = 0x1
_FIXED_HEADER = 16  # endianness, type, flags, version, body length, serial, fields length
_PATH, _INTERFACE, _MEMBER, _ERROR_NAME, _REPLY_SERIAL, _DESTINATION, _SENDER, _SIGNATURE = range(1, 9)
BUS_NAME = "org.freedesktop.DBus"
GUID = "0123456789abcdef0123456789abcdef"


def auth_answer(line):
    """The server's answer to one line of the client's authentication (without \\r\\n); None for BEGIN."""
    if line.startswith(b"AUTH EXTERNAL") or line.startswith(b"DATA"):
        return b"OK " + GUID.encode() + b"\r\n"
    if line.startswith(b"AUTH"):
        return b"REJECTED EXTERNAL\r\n"
    if line == b"BEGIN":
        return None
    return b"ERROR\r\n"  # NEGOTIATE_UNIX_FD among them: no descriptors passed here


def _pad(offset, alignment):
    return (-offset) % alignment


def message_length(data):
    """The whole length of the message that data starts with, or None until its fixed header is in."""
    if len(data) < _FIXED_HEADER:
        return None
    if data[:1] != b"l":
        raise ValueError(f"a big-endian or broken message: {data[:16]!r}")
    body, fields = struct.unpack_from("<I4xI", data, 4)
    header = _FIXED_HEADER + fields
    return header + _pad(header, 8) + body


def read_header(data):
    """(type, flags, serial, {field code: value}) of a whole message."""
    kind, flags = data[1], data[2]
    serial, fields_length = struct.unpack_from("<II", data, 8)
    fields = {}
    offset, end = _FIXED_HEADER, _FIXED_HEADER + fields_length
    while offset < end:
        offset += _pad(offset, 8)
        code, signature_length = data[offset], data[offset + 1]
        signature = data[offset + 2 : offset + 2 + signature_length].decode()
        offset += 3 + signature_length
        if signature in ("s", "o"):
            offset += _pad(offset, 4)
            length = struct.unpack_from("<I", data, offset)[0]
            fields[code] = data[offset + 4 : offset + 4 + length].decode("utf-8", "replace")
            offset += 5 + length
        elif signature == "g":
            length = data[offset]
            fields[code] = data[offset + 1 : offset + 1 + length].decode()
            offset += 2 + length
        elif signature == "u":
            offset += _pad(offset, 4)
            fields[code] = struct.unpack_from("<I", data, offset)[0]
            offset += 4
        else:
            raise ValueError(f"header field {code} of signature {signature!r}")
    return kind, flags, serial, fields


def member(fields):
    return fields.get(_MEMBER)


class _Writer:
    def __init__(self):
        self.data = bytearray()

    def align(self, alignment):
        self.data += b"\0" * _pad(len(self.data), alignment)

    def string(self, text, kind="s"):
        raw = text.encode()
        if kind == "g":
            self.data += bytes([len(raw)]) + raw + b"\0"
        else:
            self.align(4)
            self.data += struct.pack("<I", len(raw)) + raw + b"\0"

    def uint32(self, value):
        self.align(4)
        self.data += struct.pack("<I", value)


def _message(kind, serial, fields, body_strings):
    body = _Writer()
    for text in body_strings:
        body.string(text)
    if body_strings:
        fields = [*fields, (_SIGNATURE, "g", "s" * len(body_strings))]
    header = _Writer()
    header.data += struct.pack("<cBBBII", b"l", kind, 0, 1, len(body.data), serial)
    header.uint32(0)  # the fields' length, set below
    start = len(header.data)
    for code, signature, value in fields:
        header.align(8)
        header.data += bytes([code])
        header.string(signature, "g")
        if signature == "u":
            header.uint32(value)
        else:
            header.string(value, signature)
    struct.pack_into("<I", header.data, 12, len(header.data) - start)
    header.align(8)
    return bytes(header.data + body.data)


def method_return(serial, reply_to, destination, *strings):
    fields = [(_REPLY_SERIAL, "u", reply_to), (_SENDER, "s", BUS_NAME)]
    if destination:
        fields.append((_DESTINATION, "s", destination))
    return _message(METHOD_RETURN, serial, fields, strings)


def error(serial, reply_to, destination, name, text):
    fields = [(_ERROR_NAME, "s", name), (_REPLY_SERIAL, "u", reply_to), (_SENDER, "s", BUS_NAME)]
    if destination:
        fields.append((_DESTINATION, "s", destination))
    return _message(ERROR, serial, fields, [text])


def signal(serial, name, text):
    fields = [
        (_PATH, "o", "/org/freedesktop/DBus"),
        (_INTERFACE, "s", BUS_NAME),
        (_MEMBER, "s", name),
        (_SENDER, "s", BUS_NAME),
    ]
    return _message(SIGNAL, serial, fields, [text])


def sender(fields):
    return fields.get(_SENDER)
