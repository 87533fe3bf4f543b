"""The Qt the program under test loads: its version and its plugins."""

import os
import re
import subprocess


def core_library(program_path):
    """The real file of libQt6Core.so.6 that ldd resolves for the program."""
    listing = subprocess.run(["ldd", program_path], capture_output=True, text=True, timeout=30).stdout
    for line in listing.splitlines():
        if "libQt6Core.so" in line and "=>" in line:
            return os.path.realpath(line.split("=>")[1].split("(")[0].strip())
    raise AssertionError(f"ldd names no libQt6Core for {program_path}: {listing}")


def version(program_path):
    """(major, minor, patch), from the library's file name (libQt6Core.so.6.8.2)."""
    found = re.search(r"\.so\.(\d+)\.(\d+)\.(\d+)$", core_library(program_path))
    if not found:
        raise AssertionError(f"no version in the name of {core_library(program_path)}")
    return tuple(int(part) for part in found.groups())


def plugins(program_path):
    """Qt's plugin folder, beside the library."""
    return os.path.join(os.path.dirname(core_library(program_path)), "qt6", "plugins")
