#!/usr/bin/python3
"""The web build in headless Chromium, driven through its DevTools protocol.

Serves the built page from 127.0.0.1, opens it in a fresh browser profile and checks that it
draws frames (start screen), that the bot wins islands through the page's query
(?autoplay=1&islands=N), that the console shows no error, and that a reload finds the level
the bot saved. Screenshots and the figures (download sizes, time to the first frame, frame
times) land in the output folder.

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


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript'}

    def log_message(self, *args):
        pass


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
    # The game's own error lines and anything the page or the browser reports as an error.
    return [f'{stage}: {level}: {text}' for level, text in console
            if level in ('error', 'exception', 'assert')]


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
