"""sway on its headless backend, with Xwayland: a Wayland desktop of the test's own.

Keys go in through Wayland's virtual-keyboard protocol (wtype); windows are
read from the compositor's tree (swaymsg) and, for the X side, from Xwayland.
sway will not run as root, so as root it runs as nobody and lets root reach
its Xwayland.
"""

import contextlib
import glob
import json
import os
import shutil
import socket
import subprocess
import tempfile

import tools
from waiting import wait_until
from xdesktop import XSession


# Each wtype run is a new virtual keyboard with a keymap of its own, which
# Xwayland hands to its X clients as a mapping change; keys that overtake it
# are read with the old map. Nothing the client shows tells when it has taken
# the new map in, so a modifier goes first and wtype pauses after it: the one
# pause of these tests that is not a poll on a condition.
KEYMAP_HANDOVER = ("wtype", "-M", "shift", "-m", "shift", "-s", "200")


# wlroots gives Xwayland a display from :0 to :32 alone.
XWAYLAND_DISPLAYS = range(33)


def remove_dead_sockets():
    """Removes the sockets of X servers that died without removing them, in Xwayland's range.

    The compositor's user cannot remove root's sockets in the sticky /tmp/.X11-unix,
    and takes no display whose socket is there. A socket is dead where no lock file
    names its display (a server writes that first) and nothing answers on it."""
    for number in XWAYLAND_DISPLAYS:
        path = f"/tmp/.X11-unix/X{number}"
        if not os.path.exists(path) or os.path.exists(f"/tmp/.X{number}-lock"):
            continue
        probe = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            probe.connect(path)
        except ConnectionRefusedError:
            with contextlib.suppress(FileNotFoundError):
                os.unlink(path)
        except OSError:
            pass
        finally:
            probe.close()


class SwaySession(XSession):
    def __init__(self, tmp_path):
        tools.require("sway", "swaymsg", "wtype", "Xwayland", "xhost", "xclip")
        as_root = os.getuid() == 0
        self.as_user = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"] if as_root else []
        if as_root:
            tools.require("setpriv")
            # Xwayland, run by nobody, puts its socket here: the folder must have its usual mode.
            os.makedirs("/tmp/.X11-unix", exist_ok=True)
            os.chmod("/tmp/.X11-unix", 0o1777)
            remove_dead_sockets()
        # A folder nobody can reach (pytest's own are private to the user).
        self.folder = tempfile.mkdtemp(prefix="sway-")
        os.chmod(self.folder, 0o755)
        self.runtime_dir = os.path.join(self.folder, "runtime")
        os.mkdir(self.runtime_dir, 0o700)
        if as_root:
            shutil.chown(self.runtime_dir, "nobody", "nogroup")
        display_file = os.path.join(self.runtime_dir, "display")  # written by sway's user
        config = os.path.join(self.folder, "sway.config")
        with open(config, "w") as file:
            file.write("xwayland enable\noutput HEADLESS-1 resolution 1024x768\n")
            file.write(f"exec sh -c 'echo \"$DISPLAY\" > {display_file}.new && mv {display_file}.new {display_file}'\n")
        os.chmod(config, 0o644)
        self.log_path = os.path.join(str(tmp_path), "sway.log")
        env = {
            "PATH": os.environ.get("PATH", "/usr/bin:/bin"),
            "HOME": self.folder,
            "XDG_RUNTIME_DIR": self.runtime_dir,
            "WLR_BACKENDS": "headless",
            "WLR_LIBINPUT_NO_DEVICES": "1",
            "WLR_RENDERER": "pixman",
        }
        with open(self.log_path, "ab") as log:
            self.compositor = subprocess.Popen(
                [*self.as_user, "sway", "-c", config], env=env, stdout=log, stderr=log, stdin=subprocess.DEVNULL
            )

        def started():
            if self.compositor.poll() is not None:
                raise AssertionError(f"sway ended at start-up: {open(self.log_path).read()}")
            with open(self.log_path, errors="replace") as log:
                if "Failed to start Xwayland" in log.read():
                    raise AssertionError(f"sway could not start Xwayland (no display from :0 to :32 free); see {self.log_path}")
            sockets = [s for s in glob.glob(os.path.join(self.runtime_dir, "wayland-[0-9]*")) if not s.endswith(".lock")]
            ipc = glob.glob(os.path.join(self.runtime_dir, "sway-ipc.*.sock"))
            return sockets and ipc and os.path.exists(display_file) and (sockets[0], ipc[0])

        wayland_socket, self.swaysock = wait_until(started, 60, "sway and its Xwayland to start")
        self.wayland_display = os.path.basename(wayland_socket)
        with open(display_file) as file:
            name = file.read().strip()
        # Xwayland admits the compositor's own user; let this one in too.
        user = subprocess.run(["id", "-un"], capture_output=True, text=True).stdout.strip()
        wait_until(
            lambda: subprocess.run(
                [*self.as_user, "env", f"DISPLAY={name}", "xhost", f"+si:localuser:{user}"],
                capture_output=True,
                timeout=30,
            ).returncode
            == 0,
            60,
            "Xwayland to let this user in",
        )
        super().__init__(name, None, str(tmp_path))
        self.wm = self.compositor

    def env(self, **extra):
        env = super().env()
        env.update(
            WAYLAND_DISPLAY=self.wayland_display,
            XDG_RUNTIME_DIR=self.runtime_dir,
            XDG_SESSION_TYPE="wayland",
            SWAYSOCK=self.swaysock,
        )
        env.update(extra)
        return env

    def start_openbox(self):
        raise NotImplementedError("sway manages the windows")

    reports_active_window = False  # sway's keyboard focus is read through AT-SPI

    def activate(self, wid):
        pass  # sway focuses new windows itself

    # --- the compositor's view
    def swaymsg(self, *args):
        return subprocess.run(
            ["swaymsg", *args], env=self.env(), capture_output=True, text=True, check=True, timeout=30
        ).stdout

    def tree_windows(self, title="Tenkaro-13"):
        """The compositor's windows of this title, as dicts of its tree."""
        found = []

        def walk(node):
            if node.get("name") == title and node.get("type") in ("con", "floating_con"):
                found.append(node)
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)

        walk(json.loads(self.swaymsg("-t", "get_tree")))
        return found

    # --- input, through the virtual-keyboard protocol
    def press(self, *keys):
        """Key names as for X ("Tab", "ctrl+c")."""
        command = [*KEYMAP_HANDOVER]
        for key in keys:
            *modifiers, name = key.split("+")
            for modifier in modifiers:
                command += ["-M", modifier]
            command += ["-k", name]
            for modifier in reversed(modifiers):
                command += ["-m", modifier]
        subprocess.run(command, env=self.env(), check=True, timeout=30)

    def type(self, text):
        subprocess.run([*KEYMAP_HANDOVER, text], env=self.env(), check=True, timeout=30)

    def stop(self):
        super().stop()
        if self.compositor.poll() is None:
            self.compositor.kill()
        self.compositor.wait()
        shutil.rmtree(self.folder, ignore_errors=True)
