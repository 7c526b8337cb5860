# Makes "Blob", a character authored in Blender, and exports it as the game loads characters:
#   blender -b --factory-startup -P tools/blender/make_blob.py -- OUTPUT_FOLDER
# (scripts/make-blob runs it into content/game/characters). It writes blob.glb (the skin embedded)
# and the level textures blob_pattern.png (stripes) and blob_stencil.png (the belly), drawn in
# the body's texture space.
#
# What the game asks of a character model: one root node (the character, feet at its origin,
# facing Blender's front, -Y, which the exporter turns into glTF's +Z and the game into its -Z);
# a node "Body" with one mesh whose material's base colour texture is the skin (1024 x 1024,
# the canvas the player paints); a node "Head" that decorations follow; the animations "Idle",
# "Pose" and "Shot" (translation, rotation and scale of the nodes below the root).
import math
import os
import sys

import bpy
import numpy as np

SIZE = 1024
out = sys.argv[sys.argv.index("--") + 1] if "--" in sys.argv else "."
os.makedirs(out, exist_ok=True)

bpy.ops.wm.read_factory_settings(use_empty=True)
scene = bpy.context.scene
scene.render.fps = 30


def material(name, rgba, image=None):
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = rgba
    bsdf.inputs["Roughness"].default_value = 1.0
    if image is not None:
        tex = m.node_tree.nodes.new("ShaderNodeTexImage")
        tex.image = image
        m.node_tree.links.new(tex.outputs["Color"], bsdf.inputs["Base Color"])
    return m


def empty(name, parent=None, location=(0, 0, 0)):
    o = bpy.data.objects.new(name, None)
    scene.collection.objects.link(o)
    o.parent = parent
    o.location = location
    return o


def sphere(name, parent, location, radius, scale, mat, segments=48, rings=24):
    bpy.ops.mesh.primitive_uv_sphere_add(segments=segments, ring_count=rings, radius=radius,
                                         location=(0, 0, 0), calc_uvs=True)
    o = bpy.context.active_object
    o.name = name
    o.data.name = name
    o.scale = scale
    bpy.ops.object.transform_apply(location=False, rotation=False, scale=True)
    bpy.ops.object.shade_smooth()
    o.parent = parent
    o.location = location
    o.data.materials.append(mat)
    return o


def uv_image(name, shade):
    """An image whose pixel at texture coordinate (u, v) is shade(u, v) (arrays of 0..1)."""
    v, u = np.mgrid[0:SIZE, 0:SIZE].astype(np.float32)
    u = (u + 0.5) / SIZE
    v = (v + 0.5) / SIZE
    rgba = shade(u, v)
    image = bpy.data.images.new(name, SIZE, SIZE, alpha=True)
    image.pixels.foreach_set(np.clip(rgba, 0, 1).astype(np.float32).ravel())
    return image


def save_png(image, path):
    image.filepath_raw = path
    image.file_format = "PNG"
    image.save()


# The skin: a warm lilac body with a lighter belly. A UV sphere's v runs from the bottom pole
# (0) to the top (1) and u around it; the belly is on the front, -Y (u = 0.25).
def belly(u, v):
    du = np.minimum(np.abs(u - 0.25), 1 - np.abs(u - 0.25))
    return np.clip(1.0 - np.hypot(du / 0.16, (v - 0.42) / 0.2), 0.0, 1.0) ** 0.5


def skin(u, v):
    body = np.array([0.72, 0.58, 0.9, 1.0], dtype=np.float32)
    light = np.array([0.95, 0.9, 1.0, 1.0], dtype=np.float32)
    b = belly(u, v)[..., None]
    return body * (1 - b) + light * b


skin_image = uv_image("BlobSkin", skin)

root = empty("Blob")
rig = empty("Rig", root)
body = sphere("Body", rig, (0, 0, 0.85), 0.85, (1.0, 0.9, 1.0),
              material("BlobBodyMaterial", (1, 1, 1, 1), skin_image), 64, 32)
head = empty("Head", rig, (0, 0, 1.35))
dark = material("BlobEyeMaterial", (0.08, 0.06, 0.12, 1))
white = material("BlobShineMaterial", (1, 1, 1, 1))
for side, tag in ((-1, "Left"), (1, "Right")):
    eye = sphere(tag + "Eye", rig, (0.22 * side, -0.7, 1.15), 0.09, (0.7, 0.45, 1.0), dark, 16, 8)
    sphere(tag + "EyeShine", eye, (-0.02, -0.035, 0.03), 0.025, (1, 0.5, 1), white, 8, 4)
    sphere(tag + "Foot", rig, (0.32 * side, -0.15, 0.08), 0.2, (1.0, 1.4, 0.45),
           material("BlobFootMaterial", (0.55, 0.4, 0.75, 1)), 24, 12)


# ---- animations: one action per object and clip, gathered by the exporter per NLA track name ----
def keys(obj, clip, frames, path, values):
    obj.animation_data_create()
    action = bpy.data.actions.new(clip + "_" + obj.name)
    obj.animation_data.action = action
    for frame, value in zip(frames, values):
        setattr(obj, path, value)
        obj.keyframe_insert(data_path=path, frame=frame)
    for fc in action.fcurves:
        for kp in fc.keyframe_points:
            kp.interpolation = "LINEAR"
    track = obj.animation_data.nla_tracks.new()
    track.name = clip
    track.strips.new(clip, int(frames[0]), action)
    obj.animation_data.action = None


def clip(name, length_frames, rig_z, eye_scale, body_scale):
    n = len(rig_z)
    frames = [1 + length_frames * i / (n - 1) for i in range(n)]
    keys(rig, name, frames, "location", [(0, 0, z) for z in rig_z])
    keys(body, name, frames, "scale", [(s, 1.0, 1.0 / s) for s in body_scale])
    for tag in ("Left", "Right"):
        eye = bpy.data.objects[tag + "Eye"]
        keys(eye, name, frames, "scale", [(1, 1, s) for s in eye_scale])


breath = [1.0, 1.03, 1.0, 0.97, 1.0]
clip("Idle", 60, [0, 0, 0, 0, 0], [1, 1, 0.15, 1, 1], breath)
clip("Pose", 45, [0, 0.03, 0, 0.03, 0], [1, 1, 1, 1, 1], [1.0, 1.05, 1.0, 1.05, 1.0])
clip("Shot", 30, [0, 0.3, 0.45, 0.3, 0], [1, 0.3, 1, 0.3, 1], [1.08, 0.95, 1.0, 0.95, 1.08])

skin_image.pack()
bpy.ops.export_scene.gltf(
    filepath=os.path.join(out, "blob.glb"), export_format="GLB", export_yup=True,
    export_texcoords=True, export_normals=True, export_materials="EXPORT",
    export_colors=False, export_animations=True, export_nla_strips=True,
    export_force_sampling=True, export_frame_range=False, export_skins=False,
    export_morph=False, export_lights=False, export_cameras=False, export_extras=False)

# Level textures, in the same texture space as the skin.
def stripes(u, v):
    grey = np.where(np.sin(v * 60.0) > 0, 1.0, 0.6).astype(np.float32)
    return np.stack([grey, grey, grey, np.ones_like(u)], axis=-1)


def belly_mask(u, v):
    inside = (belly(u, v) > 0.05).astype(np.float32)
    return np.stack([inside, np.zeros_like(u), np.zeros_like(u), np.ones_like(u)], axis=-1)


save_png(uv_image("BlobStripes", stripes), os.path.join(out, "blob_pattern.png"))
save_png(uv_image("BlobBellyStencil", belly_mask), os.path.join(out, "blob_stencil.png"))
print("blob: written to", out)
