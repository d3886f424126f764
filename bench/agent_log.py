"""The log of a long agent run, written as the framework writes current logs: condensed, the
model inputs and call requests stored once per sample and referenced by range.

    make_agent_log(fixtures, turns, samples=1, calls=True, fmt="eval", directory=None, header_log=None)
        -> path of the new log (in `directory`, else a new temporary directory)

Each sample starts with one user message; then each turn adds an assistant message of about
2 KB of prose with one `bash` tool call and a tool message of about 2 KB answering it. Model
event t (0-based) sees the first 2t + 1 messages: its `input` is stored as `input_refs`
[[0, 2t + 1]] into `events_data.messages`, its output is that turn's assistant message, and a
tool event follows it. With `calls`, each model event also carries the provider's raw call,
whose request messages are `call_refs` [[0, 2t + 1]] into `events_data.calls` (`call_key`
"messages"), in the provider's own message form. `messages` holds the whole conversation.

The header (eval spec, plan, results, stats) is the one of the `.json` log `header_log`, else
of a real log in the fixtures (`fixtures`, which may then be None).
"""

import json
import os
import random
import tempfile
import zipfile

WORDS = ("the of and to in is that for it as was with be by on not he this are or his from at "
         "which but have an they you were her she there been one all we their has would when "
         "file directory output command process error value result build test check list read "
         "write run line number path module function return config server request response").split()


def _id(rng):
    alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789"
    return "".join(rng.choice(alphabet) for _ in range(22))


def _prose(rng, size=2000):
    words, n = [], 0
    while n < size:
        w = rng.choice(WORDS)
        words.append(w)
        n += len(w) + 1
    text = " ".join(words)
    # Paragraphs, as a model writes them.
    return "\n\n".join(text[i:i + 500] for i in range(0, len(text), 500))


def _time(second):
    return f"2026-05-06T17:{second // 60 % 60:02d}:{second % 60:02d}.000000+00:00"


def _sample(rng, sample_id, turns, calls):
    messages = [{"id": _id(rng), "content": "Find out why the build fails and fix it.", "source": "input",
                 "role": "user"}]
    pool_calls = [{"role": "user", "content": messages[0]["content"]}]
    events = [{"uuid": _id(rng), "timestamp": _time(0), "working_start": 0.0, "event": "sample_init",
               "sample": {"input": messages[0]["content"], "target": "", "id": sample_id},
               "state": {"messages": [messages[0]]}}]
    for t in range(turns):
        call_id = "call_" + _id(rng)
        command = f"grep -rn error build/{t}.log | head -20"
        assistant = {"id": _id(rng), "content": _prose(rng), "source": "generate", "role": "assistant",
                     "tool_calls": [{"id": call_id, "function": "bash", "arguments": {"cmd": command},
                                     "type": "function"}],
                     "model": "mockllm/model"}
        tool = {"id": _id(rng), "content": _prose(rng), "role": "tool", "tool_call_id": call_id, "function": "bash"}
        model = {"uuid": _id(rng), "timestamp": _time(2 * t + 1), "working_start": float(2 * t + 1), "event": "model",
                 "model": "mockllm/model", "input": [], "input_refs": [[0, 2 * t + 1]],
                 "tools": [{"name": "bash", "description": "Run a shell command.",
                            "parameters": {"type": "object", "properties": {"cmd": {"type": "string"}},
                                           "required": ["cmd"]}}],
                 "tool_choice": "auto", "config": {},
                 "output": {"model": "mockllm/model",
                            "choices": [{"message": assistant, "stop_reason": "tool_calls"}],
                            "completion": assistant["content"], "time": 1.0},
                 "completed": _time(2 * t + 2), "working_time": 1.0}
        if calls:
            model["call"] = {"request": {"model": "model", "max_tokens": 4096,
                                         "tools": [{"type": "function", "function": {"name": "bash"}}]},
                             "response": {"id": "resp_" + _id(rng), "object": "chat.completion"},
                             "time": 1.0, "call_refs": [[0, 2 * t + 1]], "call_key": "messages"}
        events.append(model)
        events.append({"uuid": _id(rng), "timestamp": _time(2 * t + 2), "working_start": float(2 * t + 2),
                       "event": "tool", "type": "function", "id": call_id, "function": "bash",
                       "arguments": {"cmd": command}, "result": tool["content"], "events": [],
                       "completed": _time(2 * t + 2), "working_time": 0.5})
        messages += [assistant, tool]
        pool_calls += [{"role": "assistant", "content": assistant["content"],
                        "tool_calls": [{"id": call_id, "type": "function",
                                        "function": {"name": "bash", "arguments": json.dumps({"cmd": command})}}]},
                       {"role": "tool", "tool_call_id": call_id, "content": tool["content"]}]
    last = messages[-2] if turns else messages[0]
    return {"id": sample_id, "epoch": 1, "input": messages[0]["content"], "target": "", "messages": messages,
            "output": {"model": "mockllm/model", "choices": [{"message": last, "stop_reason": "stop"}],
                       "completion": last["content"]},
            "scores": {}, "metadata": {}, "store": {}, "events": events, "model_usage": {},
            "total_time": float(2 * turns), "working_time": float(2 * turns), "uuid": _id(rng),
            "attachments": {},
            # The pool of inputs: every message a model event saw (the last assistant and tool
            # messages went to no model); the calls' pool in the provider's form.
            "events_data": {"messages": messages[:max(2 * turns - 1, 1)],
                            "calls": pool_calls[:max(2 * turns - 1, 1)] if calls else []}}


def _header(fixtures, samples, header_log):
    with open(header_log or os.path.join(fixtures, "log/test_eval_log/log_formats.json"), encoding="utf-8") as f:
        source = json.load(f)
    header = {k: source[k] for k in ("version", "status", "eval", "plan", "results", "stats") if k in source}
    header["eval"] = dict(header["eval"], task="agent", dataset={"name": "agent", "samples": samples,
                                                                "sample_ids": list(range(1, samples + 1))})
    return header


def make_agent_log(fixtures, turns, samples=1, calls=True, fmt="eval", directory=None, header_log=None):
    rng = random.Random(turns * 1000 + samples)
    header = _header(fixtures, samples, header_log)
    body = [_sample(rng, i + 1, turns, calls) for i in range(samples)]
    directory = directory or tempfile.mkdtemp(prefix="vesk-bench-")
    path = os.path.join(directory, f"2026-05-06T17-47-39+00-00_agent_k{turns}.{fmt}")
    dump = lambda v: json.dumps(v, ensure_ascii=False).encode()
    if fmt == "json":
        with open(path, "wb") as f:
            f.write(dump(dict(header, samples=body)))
        return path
    with zipfile.ZipFile(path, "w", compression=zipfile.ZIP_DEFLATED) as zf:
        zf.writestr("_journal/start.json", dump({k: header[k] for k in ("version", "eval", "plan")}))
        for s in body:
            zf.writestr(f"samples/{s['id']}_epoch_1.json", dump(s))
        summaries = [{"id": s["id"], "epoch": 1, "input": s["input"], "target": "", "completed": True} for s in body]
        zf.writestr("summaries.json", dump(summaries))
        zf.writestr("header.json", dump(header))
    return path
