"""Models: chat messages, content, output, and the model providers.

Only the mock provider `mockllm` answers here.  The others are recognised so
that a run fails the way the framework fails when their package or their key
is missing.
"""

from __future__ import annotations

import importlib.util
import os
import time
from typing import Any, Iterator

from .._ids import short_uuid
from .._record import dump, now
from .._transcript import transcript
from .._types import (
    ChatCompletionChoice, ChatMessageAssistant, ChatMessageBase, ChatMessageSystem,
    ChatMessageTool, ChatMessageUser, Content, ContentAudio, ContentData, ContentDocument,
    ContentImage, ContentReasoning, ContentText, ContentToolUse, ContentVideo, ModelCall,
    ModelEvent, ModelOutput, ModelUsage,
)
from .._util.error import PrerequisiteError

ChatMessage = ChatMessageBase

MOCK_OUTPUT = "Default output from mockllm/model"


class GenerateConfig(dict):
    """Generation options (temperature, max_tokens, ...), kept as given."""

    def __init__(self, **kwargs: Any) -> None:
        super().__init__({k: v for k, v in kwargs.items() if v is not None})


# provider: (feature, module to import, pip package, client name, key variables)
_PROVIDERS: dict[str, tuple[str, str, str, str, list[str]]] = {
    "openai": ("OpenAI API", "openai", "openai", "OpenAI",
               ["OPENAI_API_KEY", "AZUREAI_OPENAI_API_KEY"]),
    "anthropic": ("Anthropic API", "anthropic", "anthropic", "Anthropic", ["ANTHROPIC_API_KEY"]),
    "google": ("Google API", "google.genai", "google-genai", "Google", ["GOOGLE_API_KEY"]),
    "groq": ("Groq API", "groq", "groq", "Groq", ["GROQ_API_KEY"]),
    "mistral": ("Mistral API", "mistralai", "mistralai", "Mistral", ["MISTRAL_API_KEY"]),
    "azureai": ("AzureAI API", "azure.ai.inference", "azure-ai-inference", "AzureAI",
                ["AZUREAI_API_KEY"]),
}


def _importable(module: str) -> bool:
    try:
        return importlib.util.find_spec(module) is not None
    except (ImportError, ValueError):
        return False


def _env_list(names: list[str]) -> str:
    marked = [f"[bold][blue]{n}[/blue][/bold]" for n in names]
    if len(marked) == 1:
        return marked[0]
    return ", ".join(marked[:-1]) + " or " + marked[-1]


def _check_provider(api: str) -> None:
    feature, module, package, client, keys = _PROVIDERS[api]
    if not _importable(module):
        raise PrerequisiteError(
            f"[bold]ERROR[/bold]: {feature} requires optional dependencies. "
            f"Install with:\n\n[bold]pip install {package}[/bold]")
    if not any(os.environ.get(k) for k in keys):
        raise PrerequisiteError(
            f"ERROR: Unable to initialise {client} client\n\n"
            f"No {_env_list(keys)} defined in the environment.")
    raise PrerequisiteError(
        f"ERROR: The {feature} cannot be called by this stand-in framework; "
        "use a mockllm/ model.")


class Model:
    """A model that can be asked to generate."""

    def __init__(self, name: str, api: str, model_name: str, config: GenerateConfig,
                 model_args: dict[str, Any]) -> None:
        self.name = name
        self.api = api
        self.model_name = model_name
        self.config = config
        self.model_args = model_args
        outputs = model_args.get("custom_outputs")
        self._outputs: Iterator[Any] | None = iter(outputs) if outputs is not None else None

    def __str__(self) -> str:
        return self.name

    def _next_output(self) -> ModelOutput:
        if self._outputs is not None:
            try:
                out = next(self._outputs)
            except StopIteration:
                self._outputs = None
            else:
                if isinstance(out, str):
                    return ModelOutput.from_content(self.model_name, out)
                return out
        return ModelOutput.from_content(self.model_name, MOCK_OUTPUT)

    async def generate(self, input: Any, tools: list[Any] | None = None,
                       tool_choice: Any = None, config: GenerateConfig | None = None) -> ModelOutput:
        from ..tool import tool_info

        messages = [ChatMessageUser(content=input)] if isinstance(input, str) else list(input)
        infos = [t if not callable(t) else tool_info(t) for t in tools or []]
        choice = tool_choice if tool_choice is not None else ("auto" if infos else "none")
        merged = GenerateConfig(**{**self.config, **(config or {})})
        started, begun = time.monotonic(), now()
        working_start = transcript().working_time()
        output = self._next_output()
        elapsed = time.monotonic() - started
        for c in output.choices:
            if c.message.id is None:
                c.message.id = short_uuid()
            if c.message.model is None:
                c.message.model = self.model_name
            if c.message.source is None:
                c.message.source = "generate"
        if output.usage is None:
            words_in = sum(len(m.text.split()) for m in messages)
            words_out = len(output.completion.split())
            output.usage = ModelUsage(input_tokens=words_in, output_tokens=words_out,
                                      total_tokens=words_in + words_out)
        if output.time is None:
            output.time = elapsed
        request = {"model": self.model_name, "messages": dump(messages),
                   "tools": dump(infos), "tool_choice": dump(choice), **merged}
        transcript().add(ModelEvent(
            model=self.name, input=messages, tools=infos, tool_choice=choice,
            config=dict(merged), output=output, timestamp=begun, working_start=working_start,
            call=ModelCall(request=request, response=dump(output), time=elapsed),
            completed=now(), working_time=elapsed))
        return output


def get_model(model: str | Model | None = None, config: GenerateConfig | None = None,
              **model_args: Any) -> Model:
    if isinstance(model, Model):
        return model
    if model is None:
        model = os.environ.get("INSPECT_EVAL_MODEL")
        if not model:
            raise ValueError("No model specified (and no INSPECT_EVAL_MODEL defined)")
    api, sep, name = model.partition("/")
    if not sep or not api or not name:
        raise ValueError(f"Model name '{model}' should be in the format of <api_name>/<model_name>.")
    if api == "mockllm":
        return Model(model, api, name, config or GenerateConfig(), dict(model_args))
    if api in _PROVIDERS:
        _check_provider(api)
    raise ValueError(f"Model API {api} of model '{model}' not recognized.")


__all__ = [
    "ChatCompletionChoice", "ChatMessage", "ChatMessageAssistant", "ChatMessageBase",
    "ChatMessageSystem", "ChatMessageTool", "ChatMessageUser", "Content", "ContentAudio",
    "ContentData", "ContentDocument", "ContentImage", "ContentReasoning", "ContentText",
    "ContentToolUse", "ContentVideo", "GenerateConfig", "Model", "ModelOutput", "ModelUsage",
    "get_model",
]
