"""The window under every style and palette a desktop can give it: each text
readable against what is behind it, each box's edge seen, and no number cut
short. The default look is the one of docs/window-hu_HU.png, pixel for pixel."""

import os

import pytest

import pixels
import qt
from program import STROKE
from waiting import wait_until

LOCALE = "hu_HU.UTF-8"
GOLDEN = os.path.join(os.path.dirname(__file__), "..", "..", "docs", "window-hu_HU.png")
# The golden shot is of Debian 12 (Qt 6.4); Debian 13 antialiases the glyphs otherwise (some 2,000 pixels of text).
GOLDEN_QT = (6, 4)

# The texts in window coordinates (x, y, width, height).
TEXTS = {
    "result": (227, 299, 51, 22),
    "title": (96, 8, 181, 37),
    "subtitle": (128, 48, 98, 13),
    "OK": (28, 236, 137, 33),
    "label": (24, 88, 117, 24),
    "plus": (192, 296, 14, 29),
    "minus": (208, 296, 8, 32),
}
RESULT_TEXT = TEXTS["result"]
STROKE_TEXT = (227, 91, 43, 22)
CONROD = "Hajtókar hossz"
# The boxes' left edges: x, the top of each box (height 28), and a column of the window's face outside them.
BOX_EDGE_X = 224
BOX_TOPS = {"loket": 88, "hajt": 136, "tav": 184, "szog": 296}
FACE_X = 221

READABLE = 4.5  # WCAG AA for text
EDGE_SEEN = 1.99

QT6CT = "[Appearance]\ncolor_scheme_path={colours}\ncustom_palette=true\nstyle={style}\n"
# Breeze Dark's palette (/usr/share/color-schemes/BreezeDark.colors) in qt6ct's order of colour roles.
BREEZE_DARK = (
    "#fffcfcfc, #ff292c30, #ff40464c, #ff363b40, #ff141618, #ff1e2125, #fffcfcfc, #ffffffff, #fffcfcfc,"
    " #ff141618, #ff202326, #ff0a0b0c, #ff3daee9, #fffcfcfc, #ff1d99f3, #ff9b59b6, #ff1d1f22, #ff000000,"
    " #ff292c30, #fffcfcfc, #80fcfcfc"
)


def qt6ct(style, colours):
    return {"platformtheme": "qt6ct", "qt6ct": QT6CT.format(style=style, colours=colours), "dark": True}


# id: (plugin the setup needs, its Debian package, the setup).
SETUPS = {
    "default": (None, None, {}),
    "Adwaita": ("styles/adwaita.so", "adwaita-qt6", {"style": "Adwaita"}),
    "Adwaita-Dark": ("styles/adwaita.so", "adwaita-qt6", {"style": "Adwaita-Dark", "dark": True}),
    "HighContrast": ("styles/adwaita.so", "adwaita-qt6", {"style": "HighContrast"}),
    "HighContrastInverse": ("styles/adwaita.so", "adwaita-qt6", {"style": "HighContrastInverse", "dark": True}),
    "Windows": (None, None, {"style": "Windows"}),
    "Breeze": ("styles/breeze6.so", "kde-style-breeze", {"style": "Breeze"}),
    "gtk3": ("platformthemes/libqgtk3.so", "qt6-gtk-platformtheme", {"platformtheme": "gtk3"}),
    "gtk3-Adwaita-dark": (
        "platformthemes/libqgtk3.so",
        "qt6-gtk-platformtheme",
        {"platformtheme": "gtk3", "gtk_theme": "Adwaita:dark", "dark": True},
    ),
    "qt6ct-Fusion-darker": (
        "platformthemes/libqt6ct.so",
        "qt6ct",
        qt6ct("Fusion", "/usr/share/qt6ct/colors/darker.conf"),
    ),
    "qt6ct-Breeze-BreezeDark": ("styles/breeze6.so", "kde-style-breeze", qt6ct("Breeze", "{breeze_dark}")),
}


def environment(setup, folder):
    """The program's environment for a setup: nothing of the test machine's own looks."""
    config = folder / "config"
    config.mkdir(exist_ok=True)
    env = {
        "QT_QPA_PLATFORMTHEME": setup.get("platformtheme"),
        "QT_STYLE_OVERRIDE": setup.get("style"),
        "GTK_THEME": setup.get("gtk_theme"),
        "XDG_CONFIG_HOME": str(config),
    }
    if setup.get("platformtheme") == "gtk3":
        # GTK, started by the theme, would put an application of its own for the same process on the
        # accessibility bus, which the tests would take for the program's.
        env["NO_AT_BRIDGE"] = "1"
    if "qt6ct" in setup:
        colours = folder / "breezedark.conf"
        roles = "".join(f"{kind}_colors={BREEZE_DARK}\n" for kind in ("active", "inactive", "disabled"))
        colours.write_text("[ColorScheme]\n" + roles)
        (config / "qt6ct").mkdir()
        (config / "qt6ct" / "qt6ct.conf").write_text(setup["qt6ct"].replace("{breeze_dark}", str(colours)))
    return env


def settled_shot(app, painted, what):
    """The window once it shows what is `painted` and two grabs in a row agree: the paint
    can come after the accessibility bus has told of the change."""
    last = [None]

    def settled():
        shot = pixels.grab(app.session, app.main_window)
        same = shot == last[0]
        last[0] = shot
        return same and painted(shot) and shot

    return wait_until(settled, 30, f"the window to show {what}, the same in two grabs")


class Looks:
    """What one run shows: the window after Enter, and the stroke box after 145.5 is typed."""

    def __init__(self, after_enter, after_typing, unlike_golden):
        self.after_enter = after_enter
        self.after_typing = after_typing
        self.unlike_golden = unlike_golden  # None, or why the window is not the golden shot

    @property
    def result_columns(self):
        return pixels.ink_columns(self.after_enter, *RESULT_TEXT)

    @property
    def typed_columns(self):
        return pixels.ink_columns(self.after_typing, *STROKE_TEXT)


def look(program, folder, artifacts, name, setup, golden=False):
    folder.mkdir(exist_ok=True)
    app = program(locale=LOCALE, env=environment(setup, folder)).ready()
    app.press("Return")
    app.wait_result("22,47")
    unlike_golden = None
    if golden:
        unlike_golden = unlike_golden_shot(app, os.path.join(artifacts, f"looks-{name}-unlike-golden.ppm"))
    after_enter = settled_shot(app, lambda shot: pixels.ink_columns(shot, *RESULT_TEXT), "the result")
    after_enter.save_ppm(os.path.join(artifacts, f"looks-{name}.ppm"))
    app.press("ctrl+a")
    app.type("145.5")
    app.press("Tab")
    app.wait(lambda: app.text_of(STROKE) == "145.5", "loket to hold 145.5")
    app.expect_focus(CONROD)
    before = after_enter.crop(*STROKE_TEXT)
    after_typing = settled_shot(app, lambda shot: shot.crop(*STROKE_TEXT) != before, "145.5 in loket")
    after_typing.save_ppm(os.path.join(artifacts, f"looks-{name}-typed.ppm"))
    assert app.close() == 0
    return Looks(after_enter, after_typing, unlike_golden)


def unlike_golden_shot(app, unlike_path):
    """None once the client area shows the golden shot of the framed window, else how it differs.
    The cursor blinks in loket and the shot holds it shown: the window matches once a blink."""
    frame = app.geometry()
    golden = pixels.read_picture(GOLDEN).crop(frame.frame_left, frame.frame_top, frame.width, frame.height)
    last = [None]

    def matches():
        last[0] = pixels.grab(app.session, app.main_window)
        return last[0] == golden

    try:
        wait_until(matches, 10, "the window to show the golden shot's pixels")
        return None
    except AssertionError:
        last[0].save_ppm(unlike_path)
        return f"{last[0].differing_pixels(golden)} pixels differ from {GOLDEN}: see {unlike_path}"


@pytest.fixture(scope="module")
def default_look():
    """The default look of this run, measured once, by whichever test needs it first."""
    measured = {}

    def get(program, program_path, folder, artifacts):
        if "default" not in measured:
            golden = qt.version(program_path)[:2] == GOLDEN_QT
            measured["default"] = look(program, folder, artifacts, "default", {}, golden)
        return measured["default"]

    return get


def test_default_look_is_the_golden_shot(program, program_path, tmp_path, artifacts, default_look):
    if qt.version(program_path)[:2] != GOLDEN_QT:
        pytest.skip(f"the golden shot is of Qt {GOLDEN_QT[0]}.{GOLDEN_QT[1]}; this is {qt.version(program_path)}")
    shown = default_look(program, program_path, tmp_path, artifacts)
    assert shown.unlike_golden is None, shown.unlike_golden


@pytest.mark.parametrize("name", list(SETUPS))
def test_looks(program, program_path, tmp_path, artifacts, default_look, name):
    plugin, package, setup = SETUPS[name]
    if plugin and not os.path.exists(os.path.join(qt.plugins(program_path), plugin)):
        pytest.skip(f"{name} needs {plugin} of Qt, from the Debian package {package}, not on this machine")
    default = default_look(program, program_path, tmp_path / "default", artifacts)
    shown = default if name == "default" else look(program, tmp_path / name, artifacts, name, setup)
    image = shown.after_enter

    texts = {text: round(pixels.ink_contrast(image, *area), 2) for text, area in TEXTS.items()}
    edges = {box: round(pixels.edge_contrast(image, BOX_EDGE_X, top + 14, FACE_X), 2) for box, top in BOX_TOPS.items()}
    face = image.pixel(FACE_X, BOX_TOPS["loket"] + 14)
    columns = (shown.result_columns, shown.typed_columns)
    print(f"{name}: face {face}, texts {texts}, edges {edges}, ink columns of the result and of 145.5 {columns}")
    dark = setup.get("dark", False)
    assert (pixels.luminance(face) < 0.2) == dark, f"the setup's {'dark' if dark else 'light'} face: {face}"
    assert all(ratio >= READABLE for ratio in texts.values()), f"each text at least {READABLE}:1: {texts}"
    assert all(ratio >= EDGE_SEEN for ratio in edges.values()), f"each box's edge at least {EDGE_SEEN}:1: {edges}"
    assert shown.result_columns == default.result_columns, "the result whole, as in the default look"
    assert shown.typed_columns == default.typed_columns, "145.5 typed in whole, as in the default look"
