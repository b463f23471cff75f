"""What the core's generators share: a generated source is rewritten only when its text
changes, so that a build that changed nothing it reads recompiles nothing."""


def write_if_changed(output, text):
    try:
        if open(output, encoding="utf-8").read() == text:
            return
    except OSError:
        pass
    with open(output, "w", encoding="utf-8") as f:
        f.write(text)
