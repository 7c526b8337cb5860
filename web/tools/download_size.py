"""The web build's download, file by file, raw and with brotli (quality 11, as a server
compresses static files ahead): the first download (the files of first_download.txt, which
scripts/web writes: everything the page needs before its first frame) and the late files
fetched after it. Exits 1 when the first download is over --max bytes with brotli.
Usage: download_size.py WEB_DIR [--max BYTES] [--json]"""
import json
import os
import subprocess
import sys

args = sys.argv[1:]
web_dir = args.pop(0)
limit = int(args[args.index('--max') + 1]) if '--max' in args else None


def sizes(name):
    path = os.path.join(web_dir, name)
    brotli = subprocess.run(['brotli', '-c', '-q', '11', path], capture_output=True, check=True)
    return {'raw': os.path.getsize(path), 'brotli': len(brotli.stdout)}


with open(os.path.join(web_dir, 'first_download.txt'), encoding='utf-8') as f:
    first = {name: sizes(name) for name in f.read().split()}
late = {}
for root, _, files in os.walk(os.path.join(web_dir, 'content')):
    for name in sorted(files):
        late[os.path.relpath(os.path.join(root, name), web_dir)] = sizes(
            os.path.relpath(os.path.join(root, name), web_dir))
total = {k: sum(s[k] for s in first.values()) for k in ('raw', 'brotli')}
late_total = {k: sum(s[k] for s in late.values()) for k in ('raw', 'brotli')}
if '--json' in args:
    print(json.dumps({'first': first, 'first_total': total, 'late_total': late_total,
                      'late_files': len(late)}, indent=2))
else:
    for name, s in first.items():
        print(f'{name:28} {s["raw"]:>10} {s["brotli"]:>10}')
    print(f'{"first download":28} {total["raw"]:>10} {total["brotli"]:>10}')
    print(f'{"late files (" + str(len(late)) + ")":28} {late_total["raw"]:>10} '
          f'{late_total["brotli"]:>10}')
if limit is not None and total['brotli'] > limit:
    print(f'download_size: the first download is {total["brotli"]} bytes with brotli, over '
          f'{limit}', file=sys.stderr)
    sys.exit(1)
