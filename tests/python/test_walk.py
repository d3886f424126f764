import os

from vesk_inspect._walk import walk


def test_walk_is_top_down_sorted_and_survives_any_depth(tmp_path):
    (tmp_path / "b").mkdir()
    (tmp_path / "a").mkdir()
    (tmp_path / "a" / "x.py").write_text("")
    (tmp_path / "b" / "y.py").write_text("")
    (tmp_path / "top.py").write_text("")
    os.symlink(tmp_path / "a", tmp_path / "link")
    deep = tmp_path / "a"
    for _ in range(1100):
        deep = deep / "d"
        deep.mkdir()
    (deep / "deep.py").write_text("")

    try:
        seen = list(walk(str(tmp_path), keep_dir=lambda d: d != "b"))
    finally:
        # Removed level by level: shutil.rmtree recurses.
        os.remove(deep / "deep.py")
        while deep != tmp_path / "a":
            deep.rmdir()
            deep = deep.parent

    assert seen[0] == (str(tmp_path), ["link", "top.py"])
    assert seen[1] == (str(tmp_path / "a"), ["x.py"])
    assert seen[-1] == (str(tmp_path / "a" / os.path.join(*["d"] * 1100)), ["deep.py"])
    assert len(seen) == 2 + 1100


def test_walk_names_a_folder_it_cannot_read():
    errors = []
    assert list(walk("/no/such/folder", on_error=lambda p, e: errors.append((p, type(e))))) == []
    assert errors == [("/no/such/folder", FileNotFoundError)]
