"""The framework's own error texts for models, and what the companion
normalises before vesk reads a log."""

import pytest

from inspect_ai._util.error import PrerequisiteError
from inspect_ai.model import get_model
from shape import check
from vesk_inspect.log import read_eval_log
from inspect_ai.log import write_eval_log

MISSING_PACKAGE = [
    ("openai/gpt-4o", "OpenAI API", "openai"),
    ("anthropic/claude", "Anthropic API", "anthropic"),
    ("google/gemini", "Google API", "google-genai"),
]


@pytest.mark.parametrize("model,feature,package", MISSING_PACKAGE)
def test_missing_package_text(model, feature, package):
    with pytest.raises(PrerequisiteError) as err:
        get_model(model)
    assert str(err.value) == (f"[bold]ERROR[/bold]: {feature} requires optional dependencies. "
                              f"Install with:\n\n[bold]pip install {package}[/bold]")
    assert type(err.value).__qualname__ == "PrerequisiteError"


@pytest.mark.parametrize("model,package,client,variables", [
    ("anthropic/claude", "anthropic", "Anthropic", "[bold][blue]ANTHROPIC_API_KEY[/blue][/bold]"),
    ("openai/gpt-4o", "openai", "OpenAI",
     "[bold][blue]OPENAI_API_KEY[/blue][/bold] or [bold][blue]AZUREAI_OPENAI_API_KEY[/blue][/bold]"),
])
def test_missing_key_text(model, package, client, variables, tmp_path, monkeypatch):
    (tmp_path / package).mkdir()
    (tmp_path / package / "__init__.py").write_text("")
    monkeypatch.syspath_prepend(str(tmp_path))
    for var in ("ANTHROPIC_API_KEY", "OPENAI_API_KEY", "AZUREAI_OPENAI_API_KEY"):
        monkeypatch.delenv(var, raising=False)
    with pytest.raises(PrerequisiteError) as err:
        get_model(model)
    assert str(err.value) == (f"ERROR: Unable to initialise {client} client\n\n"
                              f"No {variables} defined in the environment.")


@pytest.mark.parametrize("model,message", [
    ("gpt-4", "Model name 'gpt-4' should be in the format of <api_name>/<model_name>."),
    ("foo/x", "Model API foo of model 'foo/x' not recognized."),
])
def test_bad_model_names(model, message):
    with pytest.raises(ValueError) as err:
        get_model(model)
    assert str(err.value) == message


def test_newer_kinds_and_words_are_normalised(tmp_path, own_logs):
    log = read_eval_log(own_logs["eval"])  # 17 events in its first sample
    sample = log.samples[0]
    # a newer framework: an event kind vesk does not know, a tool choice naming a
    # function, a stop reason outside the known words
    from inspect_ai._types import to_event
    sample.events.insert(3, to_event({"event": "compaction", "timestamp": "2025-07-05T09:59:48-04:00",
                                      "summary": "x"}))
    model_event = next(e for e in sample.events if e.event == "model")
    model_event.tool_choice = to_event({"event": "model", "tool_choice": {"name": "add"}}).tool_choice
    model_event.output.choices[0].stop_reason = "refusal"
    sample.output.choices[0].stop_reason = "pause_turn"
    path = str(tmp_path / "2025-07-05T09-59-48-04-00_popularity_N.eval")
    write_eval_log(log, path)
    again = read_eval_log(path)
    check(again, "EvalLog")
    kinds = [e.event for e in again.samples[0].events]
    assert "compaction" not in kinds and len(kinds) == 17
    model_event = next(e for e in again.samples[0].events if e.event == "model")
    assert model_event.tool_choice == "any"
    assert model_event.output.choices[0].stop_reason == "unknown"
    assert again.samples[0].output.choices[0].stop_reason == "unknown"
