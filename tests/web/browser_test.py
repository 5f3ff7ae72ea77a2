#!/usr/bin/python3
"""The web build in headless Chromium, driven through its DevTools protocol.

Serves the built page from 127.0.0.1, opens it in a fresh browser profile and checks that it
draws frames (start screen), that the browser's own mouse and touch events play it (clicks
and taps reach the play screen, a drag turns the island, a wheel and a pinch zoom), that the
bot wins islands through the page's query (?autoplay=1&islands=N), that the console shows no
error, that a reload finds the level the bot saved, and that a slow download shows the loading
bar. Screenshots and the figures (download sizes, time to the first frame, frame times, how
much of the island each gesture changed) land in the output folder.

usage: browser_test.py BIN_DIR OUT_DIR [--islands N] [--size WxH]
"""
import argparse
import base64
import functools
import gzip
import http.server
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

import websocket  # python3-websocket
from PIL import Image, ImageChops  # python3-pil


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript'}
    data_rate = None  # bytes per second for the data package, as over a slow network

    def log_message(self, *args):
        pass

    def end_headers(self):
        # Every page load downloads anew, as a first visit does (and the throttle applies).
        self.send_header('Cache-Control', 'no-store')
        super().end_headers()

    def copyfile(self, source, outputfile):
        if not self.data_rate or not self.path.split('?')[0].endswith('.data'):
            return super().copyfile(source, outputfile)
        chunk = 64 * 1024
        while block := source.read(chunk):
            outputfile.write(block)
            time.sleep(chunk / self.data_rate)


def serve(directory):
    server = http.server.ThreadingHTTPServer(
        ('127.0.0.1', 0), functools.partial(QuietHandler, directory=directory))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


class Browser:
    def __init__(self, width, height, profile):
        self.process = subprocess.Popen(
            ['chromium', '--headless=new', '--no-sandbox', '--no-first-run',
             '--no-default-browser-check', '--disable-gpu-sandbox', '--use-angle=swiftshader',
             '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--mute-audio',
             '--autoplay-policy=user-gesture-required', f'--window-size={width},{height}',
             '--remote-debugging-address=127.0.0.1', '--remote-debugging-port=0',
             f'--user-data-dir={profile}', 'about:blank'],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        port_file = os.path.join(profile, 'DevToolsActivePort')
        deadline = time.monotonic() + 60
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if time.monotonic() > deadline or self.process.poll() is not None:
                raise RuntimeError('chromium did not open its DevTools port')
            time.sleep(0.1)
        port = int(open(port_file).read().split()[0])
        with urllib.request.urlopen(f'http://127.0.0.1:{port}/json/list') as response:
            pages = [t for t in json.load(response) if t['type'] == 'page']
        self.ws = websocket.create_connection(pages[0]['webSocketDebuggerUrl'], timeout=600,
                                              suppress_origin=True)
        self.next_id = 0
        self.console = []  # (level, text)
        self.marked = 0
        self.call('Runtime.enable')
        self.call('Log.enable')
        self.call('Page.enable')
        self.call('Emulation.setDeviceMetricsOverride', width=width, height=height,
                  deviceScaleFactor=1, mobile=False)

    def _event(self, message):
        method = message.get('method')
        params = message.get('params', {})
        if method == 'Runtime.consoleAPICalled':
            text = ' '.join(str(a.get('value', a.get('description', ''))) for a in params['args'])
            self.console.append((params['type'], text))
        elif method == 'Runtime.exceptionThrown':
            details = params['exceptionDetails']
            text = details.get('exception', {}).get('description', details.get('text', ''))
            frames = details.get('stackTrace', {}).get('callFrames', [])
            text += ''.join(f'\n    at {f["functionName"]} ({f["url"].split("/")[-1]})'
                            for f in frames[:12])
            self.console.append(('exception', text))
        elif method == 'Log.entryAdded':
            entry = params['entry']
            self.console.append((entry['level'], entry['text']))

    def call(self, method, **params):
        self.next_id += 1
        self.ws.send(json.dumps({'id': self.next_id, 'method': method, 'params': params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get('id') == self.next_id:
                if 'error' in message:
                    raise RuntimeError(f'{method}: {message["error"]}')
                return message.get('result', {})
            self._event(message)

    def pump(self, seconds):
        """Reads events for a while (the console keeps arriving between calls)."""
        self.ws.settimeout(seconds)
        try:
            while True:
                self._event(json.loads(self.ws.recv()))
        except websocket.WebSocketTimeoutException:
            pass
        finally:
            self.ws.settimeout(600)

    def eval(self, expression):
        result = self.call('Runtime.evaluate', expression=expression, returnByValue=True,
                           awaitPromise=True)
        if 'exceptionDetails' in result:
            raise RuntimeError(f'{expression}: {result["exceptionDetails"]}')
        return result['result'].get('value')

    def open(self, url):
        self.console.clear()
        self.marked = 0
        self.call('Page.navigate', url=url)

    def wait_for(self, expression, seconds, what):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            try:
                if self.eval(expression):
                    return
            except RuntimeError:
                pass
            self.pump(0.5)
        raise RuntimeError(f'timed out after {seconds} s waiting for {what}')

    def screenshot(self, path):
        data = self.call('Page.captureScreenshot', format='png')['data']
        with open(path, 'wb') as f:
            f.write(base64.b64decode(data))
        return path

    def wait_for_line(self, pattern, seconds, what):
        """Waits for a console line, written after the last call to mark(), matching pattern."""
        deadline = time.monotonic() + seconds
        while True:
            lines = [t for _, t in self.console[self.marked:]]
            if any(re.search(pattern, t) for t in lines):
                return
            if time.monotonic() > deadline:
                raise RuntimeError(f'timed out after {seconds} s waiting for {what} '
                                   f'(a console line matching {pattern!r})')
            self.pump(0.25)

    def mark(self):
        self.marked = len(self.console)

    # Input as the browser's own events: the page sees them as it would a player's.
    def click(self, x, y):
        self.call('Input.dispatchMouseEvent', type='mouseMoved', x=x, y=y)
        self.call('Input.dispatchMouseEvent', type='mousePressed', x=x, y=y, button='left',
                  buttons=1, clickCount=1)
        self.pump(0.05)
        self.call('Input.dispatchMouseEvent', type='mouseReleased', x=x, y=y, button='left',
                  buttons=0, clickCount=1)

    def wheel(self, x, y, delta_y, notches):
        self.call('Input.dispatchMouseEvent', type='mouseMoved', x=x, y=y)
        for _ in range(notches):
            self.call('Input.dispatchMouseEvent', type='mouseWheel', x=x, y=y, deltaX=0,
                      deltaY=delta_y)
            self.pump(1 / 30)

    def touch(self, kind, points):
        self.call('Input.dispatchTouchEvent', type=kind,
                  touchPoints=[{'x': x, 'y': y, 'id': i} for i, (x, y) in enumerate(points)])

    def tap(self, x, y):
        self.touch('touchStart', [(x, y)])
        self.pump(0.05)
        self.touch('touchEnd', [])

    def gesture(self, start, end, steps=20):
        """Fingers from their start to their end points (one list of (x, y) each), at about
        the frame rate, then lifted."""
        self.touch('touchStart', start)
        for step in range(1, steps + 1):
            f = step / steps
            self.pump(1 / 60)
            self.touch('touchMove', [(a[0] + (b[0] - a[0]) * f, a[1] + (b[1] - a[1]) * f)
                                     for a, b in zip(start, end)])
        self.pump(1 / 60)
        self.touch('touchEnd', [])

    def close(self):
        try:
            self.ws.close()
        finally:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()


def describe_exceptions(browser):
    """A C++ exception that escaped to the page shows as its address: name its type and, for
    the standard library's errors, its message (Emscripten keeps the type 20 bytes before)."""
    notes = []
    for level, text in browser.console:
        first = text.split('\n')[0].strip()
        if level != 'exception' or not first.isdigit():
            continue
        try:
            notes.append(f'  C++ exception {first}: ' + browser.eval(f'''(function() {{
                var H = Module.HEAPU32, U = Module.HEAPU8, e = {first};
                function str(p) {{ var s = ''; for (var i = p; U[i] && i < p + 300; i++)
                    s += String.fromCharCode(U[i]); return s; }}
                return str(H[(H[(e - 20) >> 2] >> 2) + 1]) + ': ' + str(H[(e >> 2) + 1]);
            }})()'''))
        except RuntimeError as error:
            notes.append(f'  C++ exception {first}: not readable ({error})')
    return notes


def errors(console, stage):
    # The game's own error lines and anything the page or the browser reports as an error, and
    # a mesh the package lacks (it ships packs without their OBJ files).
    missing_mesh = re.compile(
        r'\[warning\] (MeshLoaderObject|MeshAssets|IslandFactory|JourneyParts):')
    return [f'{stage}: {level}: {text}' for level, text in console
            if level in ('error', 'exception', 'assert') or missing_mesh.match(text)]


def changed_share(before, after, box):
    """The share of the pixels inside box (left, top, right, bottom as fractions of the
    picture) that clearly changed between two screenshots."""
    a, b = Image.open(before).convert('RGB'), Image.open(after).convert('RGB')
    w, h = a.size
    crop = (int(box[0] * w), int(box[1] * h), int(box[2] * w), int(box[3] * h))
    r, g, bl = ImageChops.difference(a.crop(crop), b.crop(crop)).split()
    histogram = ImageChops.lighter(ImageChops.lighter(r, g), bl).histogram()
    return sum(histogram[48:]) / sum(histogram)


def check_gesture(browser, out_dir, name, box, gesture, zooms, failures):
    """Runs a gesture on the play screen and checks that it changed the island's picture
    clearly more than the same time without input does (rain, clouds and the sea move by
    themselves). A zoom also sends the game's first-zoom event, once per island rig."""
    still = [browser.screenshot(os.path.join(out_dir, f'{name}-still.png'))]
    browser.pump(0.5)
    still.append(browser.screenshot(os.path.join(out_dir, f'{name}-before.png')))
    browser.mark()
    gesture()
    after = browser.screenshot(os.path.join(out_dir, f'{name}-after.png'))
    figures = {'changed': round(changed_share(still[1], after, box), 3),
               'changed_without_input': round(changed_share(still[0], still[1], box), 3)}
    if figures['changed'] < max(0.05, 3 * figures['changed_without_input']):
        failures.append(f'{name}: the island hardly changed ({figures["changed"]:.1%} of its '
                        f'pixels, {figures["changed_without_input"]:.1%} without input)')
    if zooms:
        try:
            browser.wait_for_line(r'LogEvent \w*UsedZoom', 5, f'{name}: the zoom event')
        except RuntimeError as error:
            failures.append(str(error))
    return figures


def density(browser, expected, where):
    """Drags and pinches are scaled by the screen's density: 96 CSS pixels to the inch on a
    desktop, 160 on a touch screen, times the pixel ratio."""
    found = [re.search(r'input: (\d+) drawable pixels to the inch', t) for _, t in browser.console]
    found = [int(m.group(1)) for m in found if m]
    if found != [expected]:
        return [f'on {where} the game took {found} drawable pixels to the inch, not {expected}']
    return []


def play_screen_by(browser, press, steps, what):
    """From the menu to the play screen through the first quest, pressing each button at its
    place (fractions of the window): Quests on the menu (free play stays locked on a new save),
    the first quest on the map, Play on its card. Each press is checked by what the game logs;
    a step the game took itself (a map visited before reopens its last card) is not pressed."""
    width, height = browser.eval('[window.innerWidth, window.innerHeight]')
    for (x, y), pattern, where in steps:
        if any(re.search(pattern, t) for _, t in browser.console[browser.marked:]):
            continue
        browser.mark()
        press(x * width, y * height)
        browser.wait_for_line(pattern, 30, f'{what} to reach {where}')
        browser.pump(2)  # the screen's own transition, during which it ignores input


def frame_figures(browser):
    times = browser.eval('Module.frameMs.slice(5)') or []
    times.sort()
    if not times:
        return {}
    return {'frames': browser.eval('Module.frames'),
            'first_frame_ms': round(browser.eval('Module.firstFrameMs'), 1),
            'frame_ms_median': round(times[len(times) // 2], 2),
            'frame_ms_p95': round(times[int(len(times) * 0.95)], 2),
            'fps': round(browser.eval(
                '(Module.frames - 1) * 1000 / (performance.now() - Module.firstFrameMs)'), 1)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('bin_dir')
    parser.add_argument('out_dir')
    parser.add_argument('--islands', type=int, default=2)
    parser.add_argument('--size', default='960x540')
    parser.add_argument('--bot-seconds', type=int, default=900)
    args = parser.parse_args()
    width, height = (int(v) for v in args.size.split('x'))
    os.makedirs(args.out_dir, exist_ok=True)
    figures = {}
    for name in ('twinisles.wasm', 'twinisles.data', 'twinisles.js'):
        raw = open(os.path.join(args.bin_dir, name), 'rb').read()
        figures[name] = {'bytes': len(raw), 'gzip_bytes': len(gzip.compress(raw, 9))}

    server = serve(args.bin_dir)
    base = f'http://127.0.0.1:{server.server_address[1]}/twinisles.html'
    profile = tempfile.mkdtemp(prefix='twin-chromium-')
    failures = []
    browser = Browser(width, height, profile)
    try:
        # The start screen of a fresh profile.
        started = time.monotonic()
        browser.open(base)
        browser.wait_for('typeof Module !== "undefined" && Module.frames >= 120', 300,
                         'the first frames of the start screen')
        figures['start'] = frame_figures(browser)
        figures['start']['page_to_120_frames_s'] = round(time.monotonic() - started, 1)
        browser.screenshot(os.path.join(args.out_dir, 'start.png'))
        failures += errors(browser.console, 'start screen') + describe_exceptions(browser)

        # A mouse on a desktop page: clicks to the play screen, the wheel zooms.
        browser.call('Emulation.setDeviceMetricsOverride', width=960, height=540,
                     deviceScaleFactor=1, mobile=False)
        browser.open(f'{base}?verbose=1')
        browser.wait_for_line(r'LogEvent \w*ViewMenu', 300, 'the menu')
        failures += density(browser, 96, 'a desktop page at 1x')
        browser.pump(3)  # the menu's island flies in
        play_screen_by(browser, browser.click, [
            ((0.672, 0.648), r'LogEvent \w*ViewMap', 'the map'),
            ((0.5, 0.496), r'LogEvent \w*LevelSelected', 'the first quest'),
            ((0.823, 0.898), r'LogEvent \w*LevelStarted', 'the play screen')], 'clicks')
        browser.pump(6)  # the island is built and flies in
        left_view = (0.08, 0.15, 0.42, 0.8)
        figures['input'] = {'wheel': check_gesture(
            browser, args.out_dir, 'wheel', left_view,
            lambda: browser.wheel(240, 270, -100, 12), True, failures)}
        failures += errors(browser.console, 'mouse') + describe_exceptions(browser)
        browser.call('Emulation.setDeviceMetricsOverride', width=width, height=height,
                     deviceScaleFactor=1, mobile=False)

        # The bot wins islands; each one prints a line with the level it won.
        browser.open(f'{base}?autoplay=1&islands={args.islands}')
        # The play screen of the second island, once its title card has gone.
        deadline = time.monotonic() + args.bot_seconds
        while not any(t.startswith('island 1:') for _, t in browser.console):
            if time.monotonic() > deadline:
                raise RuntimeError('timed out waiting for the bot to win its first island')
            browser.pump(0.5)
        browser.pump(8)
        browser.screenshot(os.path.join(args.out_dir, 'play.png'))
        browser.wait_for('typeof Module !== "undefined" && Module.stopped === true',
                         args.bot_seconds, f'the bot to win {args.islands} islands')
        browser.wait_for('Module.prefsSynced === true', 30, 'the saves to reach IndexedDB')
        browser.screenshot(os.path.join(args.out_dir, 'won.png'))
        figures['bot'] = frame_figures(browser)
        won = [re.search(r'level (\d+)', t) for _, t in browser.console if t.startswith('island ')]
        won = [int(m.group(1)) for m in won if m]
        if len(won) != args.islands:
            failures.append(f'the bot reported {len(won)} won islands, not {args.islands}')
        failures += errors(browser.console, 'bot') + describe_exceptions(browser)

        # A reload plays on from the saved level.
        browser.open(f'{base}?autoplay=1&islands=1')
        browser.wait_for('typeof Module !== "undefined" && Module.stopped === true',
                         args.bot_seconds, 'the bot to win an island after the reload')
        again = [re.search(r'level (\d+)', t) for _, t in browser.console if t.startswith('island ')]
        again = [int(m.group(1)) for m in again if m]
        if won and again != [won[-1] + 1]:
            failures.append(f'after the reload the bot won level {again}, expected '
                            f'{won[-1] + 1}: the saved level was not kept')
        figures['levels'] = {'before_reload': won, 'after_reload': again}
        failures += errors(browser.console, 'reload') + describe_exceptions(browser)

        # A phone held upright: the canvas fills the narrow window at its pixel ratio.
        browser.call('Emulation.setDeviceMetricsOverride', width=412, height=915,
                     deviceScaleFactor=2, mobile=True)
        browser.call('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=5)
        browser.open(base)
        browser.wait_for('typeof Module !== "undefined" && Module.frames >= 240', 300,
                         'the first frames on a phone held upright')
        browser.screenshot(os.path.join(args.out_dir, 'phone.png'))
        size = browser.eval('[Module.canvas.width, Module.canvas.height]')
        if size != [824, 1830]:
            failures.append(f'on a 412x915 phone at 2x the canvas is {size}, not 824x1830')
        failures += errors(browser.console, 'phone') + describe_exceptions(browser)

        # Touches on the phone: taps to the play screen, a drag turns the island (the top
        # view's), two fingers apart zoom in.
        browser.open(f'{base}?verbose=1')
        browser.wait_for_line(r'LogEvent \w*ViewMenu', 300, 'the menu on the phone')
        failures += density(browser, 320, 'a phone at 2x')
        browser.pump(3)
        play_screen_by(browser, browser.tap, [
            ((0.284, 0.909), r'LogEvent \w*ViewMap', 'the map'),
            ((0.498, 0.344), r'LogEvent \w*LevelSelected', 'the first quest'),
            ((0.624, 0.949), r'LogEvent \w*LevelStarted', 'the play screen')], 'taps')
        browser.pump(6)
        top_view = (0.1, 0.12, 0.9, 0.45)
        figures['input']['drag'] = check_gesture(
            browser, args.out_dir, 'drag', top_view,
            lambda: browser.gesture([(110, 300)], [(300, 300)]), False, failures)
        browser.pump(4)  # the turn runs out
        figures['input']['pinch'] = check_gesture(
            browser, args.out_dir, 'pinch', top_view,
            lambda: browser.gesture([(166, 260), (246, 260)], [(66, 260), (346, 260)]), True,
            failures)
        failures += errors(browser.console, 'touch') + describe_exceptions(browser)

        # The loading bar, over a network that brings the data package in about 8 s.
        browser.call('Emulation.setDeviceMetricsOverride', width=width, height=height,
                     deviceScaleFactor=1, mobile=False)
        QuietHandler.data_rate = figures['twinisles.data']['bytes'] / 8
        browser.open(base)
        browser.wait_for('parseFloat(document.getElementById("fill").style.width) >= 30', 60,
                         'the loading bar to fill a third')
        browser.screenshot(os.path.join(args.out_dir, 'loading.png'))
        status = browser.eval('document.getElementById("status").textContent')
        if not re.fullmatch(r'Loading the islands… \d+%', status):
            failures.append(f'while the data arrives the page says {status!r}')
        browser.wait_for('typeof Module !== "undefined" && Module.frames >= 1 && '
                         'document.getElementById("loading").style.display === "none"', 120,
                         'the game to start after a slow download')
        QuietHandler.data_rate = None
        failures += errors(browser.console, 'slow download') + describe_exceptions(browser)
    except Exception as e:  # a timeout or a dead browser: report it with what the page said
        failures.append(str(e))
        tail = browser.console[-20:]
        failures += [f'  console {level}: {text}' for level, text in tail]
    finally:
        browser.close()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)

    with open(os.path.join(args.out_dir, 'figures.json'), 'w') as f:
        json.dump(figures, f, indent=2)
    print(json.dumps(figures, indent=2))
    if failures:
        print('web test FAILED:\n' + '\n'.join(failures), file=sys.stderr)
        return 1
    print(f'web test passed: screenshots in {args.out_dir}')
    return 0


if __name__ == '__main__':
    sys.exit(main())
