#!/usr/bin/python3
"""Every relative link of README.md and docs/*.md leads somewhere.

A link [text](target) or picture ![alt](target) whose target is not a web address must name a
file that exists, relative to the text it stands in; where it names a heading (file.md#anchor,
or #anchor within the same text), the Markdown file must have a heading with that anchor, as
GitHub makes anchors. Headings that share an anchor within one file are refused too: GitHub
would number them, and the help, which shows the pages of docs/ as one text, could not tell
them apart.

Usage: tests/doclinks.py [the project's folder]   (exit status 1, with each broken link, if any)
"""

import os
import re
import sys
import unicodedata

LINK = re.compile(r"!?\[([^\]]*)\]\(([^)\s]*)\)")


def anchor_of(heading):
    """GitHub's anchor of a heading: lower case, spaces as "-", other marks but "-" and "_" out."""
    out = []
    for c in heading.lower():
        if c == " ":
            out.append("-")
        elif c in "-_" or unicodedata.category(c)[0] in "LNM":
            out.append(c)
    return "".join(out)


def outside_fences(text):
    """The lines of a Markdown text outside fenced code, with their numbers."""
    fenced = False
    for number, line in enumerate(text.split("\n"), 1):
        if line.startswith("```"):
            fenced = not fenced
        elif not fenced:
            yield number, line


def without_code_spans(line):
    return re.sub(r"`[^`]*`", "", line)


def headings(path):
    """Each heading's anchor in a Markdown file, and the anchors found twice."""
    seen, twice = set(), set()
    with open(path, encoding="utf-8") as f:
        text = f.read()
    for _, line in outside_fences(text):
        m = re.match(r"(#{1,6}) (.*)", line)
        if m:
            anchor = anchor_of(m.group(2).strip())
            (twice if anchor in seen else seen).add(anchor)
    return seen, twice


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    docs = os.path.join(root, "docs")
    texts = [os.path.join(root, "README.md")] + sorted(
        os.path.join(docs, name) for name in os.listdir(docs) if name.endswith(".md"))
    problems = []
    links = 0
    for path in texts:
        shown = os.path.relpath(path, root)
        anchors, twice = headings(path)
        for anchor in sorted(twice):
            problems.append(f"{shown}: two headings with the anchor #{anchor}")
        with open(path, encoding="utf-8") as f:
            text = f.read()
        for number, line in outside_fences(text):
            if re.match(r"    \S", line) and not re.match(r"    ([-*|]|\d+\.) ", line):
                continue  # an indented code block's line: its brackets are not links
            for m in LINK.finditer(without_code_spans(line)):
                target = m.group(2)
                if re.match(r"[a-z]+:", target):
                    continue  # a web address
                links += 1
                file, _, anchor = target.partition("#")
                goal = os.path.normpath(os.path.join(os.path.dirname(path), file)) if file else path
                where = f"{shown}:{number}: ({target})"
                if not os.path.exists(goal):
                    problems.append(f"{where}: no file {os.path.relpath(goal, root)}")
                elif anchor:
                    if not goal.endswith(".md"):
                        problems.append(f"{where}: an anchor in a file that is not Markdown")
                    elif anchor not in headings(goal)[0]:
                        problems.append(f"{where}: no heading #{anchor} in "
                                        f"{os.path.relpath(goal, root)}")
    for problem in problems:
        print(problem)
    print(f"{links} relative links in {len(texts)} texts, {len(problems)} broken")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
