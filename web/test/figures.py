"""The web build's figures beside the native headless run's, printed and written to
figures.json: download size (raw, gzip -9, brotli), time to the first frame and frame times.
Browser times come from the browser test's browser-figures.json (headless Chromium,
SwiftShader); native ones are measured here on the same level script, best of three runs.
Usage: figures.py NATIVE_DABBLE CONTENT_DIR WEB_DIR TEST_OUT_DIR SCRIPT"""
import gzip
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

native, content, web_dir, out_dir, script = sys.argv[1:6]


def compressed(path):
    data = open(path, 'rb').read()
    brotli = subprocess.run(['brotli', '-c', '-q', '11', path], capture_output=True, check=True)
    return {'raw': len(data), 'gzip': len(gzip.compress(data, 9)), 'brotli': len(brotli.stdout)}


def native_seconds(frames):
    best = None
    for _ in range(3):
        with tempfile.TemporaryDirectory() as tmp:
            start = time.perf_counter()
            subprocess.run([native, '--headless', '--content', content, '--store',
                            os.path.join(tmp, 'store.db'), '--seed', '7', '--input', script,
                            '--frames', str(frames)], check=True, stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)
            spent = time.perf_counter() - start
        best = spent if best is None else min(best, spent)
    return best


def spread(values):
    ordered = sorted(values)
    return {'median': statistics.median(ordered), 'p95': ordered[int(0.95 * (len(ordered) - 1))],
            'frames': len(ordered)}


# Everything the page downloads before its first frame (scripts/web lists it).
download = {name: compressed(os.path.join(web_dir, name))
            for name in open(os.path.join(web_dir, 'first_download.txt')).read().split()}
browser = json.load(open(os.path.join(out_dir, 'browser-figures.json')))
one = native_seconds(1)
many = native_seconds(601)
figures = {
    'download': download,
    'download_total': {k: sum(d[k] for d in download.values()) for k in ('raw', 'gzip', 'brotli')},
    'browser': {'first_frame_ms_since_navigation': browser['firstFrameMs'],
                'frame_interval_ms': spread(browser['intervalMs']),
                'frame_callback_ms': spread(browser['frameMs'])},
    'native_headless': {'process_to_first_frame_end_ms': one * 1000,
                        'frame_ms_mean_over_600': (many - one) / 600 * 1000},
}
json.dump(figures, open(os.path.join(out_dir, 'figures.json'), 'w'), indent=2)
print(json.dumps(figures, indent=2))
