#!/usr/bin/env python3
"""Writes content/guids.json: asset GUID -> project path of every asset file under content/.

Each asset keeps its GUID in a "<file>.meta" JSON side file ({"guid": "..."}), created here when
missing, so a GUID never changes once given. Project paths use the layout the loaders expect:
content/resources/x -> "Assets/Resources/x", content/streaming/x -> "Assets/StreamingAssets/x",
any other content/x -> "Assets/x".

  generate_guids.py [--content DIR]          write missing .meta files and guids.json
  generate_guids.py [--content DIR] --check  change nothing; exit 1 when anything is stale
"""
import argparse
import json
import sys
import uuid
from pathlib import Path

MANIFEST = "guids.json"
SKIPPED_NAMES = {MANIFEST, "CMakeLists.txt"}
SKIPPED_SUFFIXES = {".meta", ".md", ".py"}


def asset_files(content):
    for path in sorted(content.rglob("*")):
        if not path.is_file() or path.name.startswith("."):
            continue
        if path.name in SKIPPED_NAMES or path.suffix in SKIPPED_SUFFIXES:
            continue
        yield path


def project_path(content, path):
    rel = path.relative_to(content).as_posix()
    for folder, prefix in (("resources/", "Assets/Resources/"), ("streaming/", "Assets/StreamingAssets/")):
        if rel.startswith(folder):
            return prefix + rel[len(folder):]
    return "Assets/" + rel


def read_guid(meta):
    try:
        guid = json.loads(meta.read_text(encoding="utf-8")).get("guid")
    except (OSError, ValueError, AttributeError):
        return None
    return guid if isinstance(guid, str) and guid else None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--content", default=str(Path(__file__).resolve().parent.parent / "content"))
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()
    content = Path(args.content)
    problems = []
    manifest = {}
    for path in asset_files(content):
        meta = path.with_name(path.name + ".meta")
        guid = read_guid(meta)
        if guid is None:
            if args.check:
                problems.append(f"missing or unreadable {meta.relative_to(content)}")
                continue
            guid = uuid.uuid4().hex
            meta.write_text(json.dumps({"guid": guid}) + "\n", encoding="utf-8")
        if guid in manifest:
            problems.append(f"duplicate guid {guid} in {meta.relative_to(content)}")
            continue
        manifest[guid] = project_path(content, path)
    for meta in sorted(content.rglob("*.meta")):
        if not meta.with_suffix("").exists():
            problems.append(f"orphaned {meta.relative_to(content)}")
    text = json.dumps(dict(sorted(manifest.items())), indent=2) + "\n"
    target = content / MANIFEST
    if args.check:
        current = target.read_text(encoding="utf-8") if target.exists() else ""
        if current != text:
            problems.append(f"{MANIFEST} is stale: run tools/generate_guids.py")
    else:
        target.write_text(text, encoding="utf-8")
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
