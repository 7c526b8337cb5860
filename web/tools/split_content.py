"""Splits a content folder for the page: what the first download holds, and the files fetched
after the first frame. Every image and model that only levels past the first FIRST_LEVELS of
the scene's level list name goes late (with the images a late model names), level by level in
play order, each model after its images; everything else goes first, with late_files.txt
listing the late files (an image's with its size), which the game reads to know what is on its
way and the page to know what to fetch.
Usage: split_content.py CONTENT FIRST_DIR LATE_DIR FIRST_LEVELS
FIRST_DIR gets the first package's content; LATE_DIR gets the late files at their paths."""
import json
import os
import shutil
import struct
import sys

content, first_dir, late_dir, first_levels = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
HEAVY = ('.png', '.glb')


def load(name):
    with open(os.path.join(content, name), encoding='utf-8') as f:
        return json.load(f)


def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, list):
        for v in value:
            yield from strings(v)
    elif isinstance(value, dict):
        for v in value.values():
            yield from strings(v)


def level_list(scene):
    """The level templates of the scene's level manager, in play order."""
    def find(value):
        if isinstance(value, dict):
            if value.get('component') == 'LevelManager':
                return [entry['template'] for entry in value.get('levels', [])]
            for v in value.values():
                found = find(v)
                if found is not None:
                    return found
        elif isinstance(value, list):
            for v in value:
                found = find(v)
                if found is not None:
                    return found
        return None
    return find(scene) or []


def named_files(name):
    """The heavy files a JSON file names directly (asset files)."""
    return [s for s in strings(load(name)) if s.endswith(HEAVY) and
            os.path.isfile(os.path.join(content, s))]


def model_images(name):
    """The image files a .glb names beside it, relative to the content folder."""
    with open(os.path.join(content, name), 'rb') as f:
        data = f.read()
    length, kind = struct.unpack_from('<II', data, 12)
    if kind != 0x4E4F534A:  # 'JSON'
        return []
    doc = json.loads(data[20:20 + length])
    folder = os.path.dirname(name)
    return [os.path.normpath(os.path.join(folder, image['uri'])) for image in doc.get('images', [])
            if 'uri' in image and not image['uri'].startswith('data:')]


def png_size(name):
    with open(os.path.join(content, name), 'rb') as f:
        header = f.read(24)
    return struct.unpack('>II', header[16:24])


levels = level_list(load('scene.json'))
all_json = []
for root, _, files in os.walk(content):
    for f in files:
        if f.endswith('.json'):
            all_json.append(os.path.relpath(os.path.join(root, f), content))

# Files named by anything but the late levels stay first.
late_levels = levels[first_levels:]
first = set()
for name in all_json:
    if name not in late_levels:
        for f in named_files(name):
            first.add(f)
            if f.endswith('.glb'):
                first.update(model_images(f))

late = []
for level in late_levels:
    for f in named_files(level):
        # A model after its images: it is read whole, with them, when it arrives.
        group = (model_images(f) if f.endswith('.glb') else []) + [f]
        for g in group:
            if g not in first and g not in late:
                late.append(g)

if os.path.exists(first_dir):
    shutil.rmtree(first_dir)
shutil.copytree(content, first_dir)
lines = []
for f in late:
    os.makedirs(os.path.dirname(os.path.join(late_dir, f)), exist_ok=True)
    shutil.move(os.path.join(first_dir, f), os.path.join(late_dir, f))
    lines.append(f'{f} {" ".join(map(str, png_size(f)))}' if f.endswith('.png') else f)
with open(os.path.join(first_dir, 'late_files.txt'), 'w', encoding='utf-8') as out:
    out.write(''.join(line + '\n' for line in lines))
print(f'split_content: {len(late)} file(s) of {len(late_levels)} level(s) go late')
