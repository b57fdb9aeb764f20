"""A copy of the source tree for a test to change and build: a language added, say."""
import os
import shutil
import subprocess


def run(*command, env=None, cwd=None):
    """The command's standard output; its failure, with what it said, fails the caller."""
    done = subprocess.run(command, env=env, cwd=cwd, capture_output=True, text=True, check=False)
    if done.returncode != 0:
        raise AssertionError(f"{' '.join(command)} ended with {done.returncode}:\n"
                             f"{done.stdout[-4000:]}{done.stderr[-4000:]}")
    return done.stdout


def copy_tree(source, target):
    """The sources, without the checkout's builds, releases and history."""
    source = os.path.abspath(source)

    def not_sources(folder, names):
        if os.path.abspath(folder) != source:
            return [name for name in names if name == "__pycache__"]
        return [name for name in names if name.startswith(("build", "dist", ".git"))]

    shutil.rmtree(target, ignore_errors=True)
    shutil.copytree(source, target, symlinks=True, ignore=not_sources)


def build(tree, folder, *targets):
    """Configures the copy and builds the targets named; what the build said."""
    run("cmake", "-S", tree, "-B", folder, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Debug")
    return run("cmake", "--build", folder, "--target", *targets)
