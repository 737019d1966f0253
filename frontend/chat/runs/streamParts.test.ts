import { describe, expect, it } from 'vitest';
import { isValidClientAction, parseEventStreamBuffer, parseStreamPart, type StreamEvent } from './streamParts';

const UUID = '0f8fad5b-d9cb-469f-a165-70867728950e';
const ASKED = (id: string) => ({ id, prompt: `Question ${id}?`, options: [{ id: 'a', label: 'A' }] });

describe('parseEventStreamBuffer', () => {
  const cases: { name: string; buffer: string; events: StreamEvent[]; rest: string }[] = [
    {
      name: 'a complete event with id and name',
      buffer: 'id: 4\nevent: run-failed\ndata: {"code":"X"}\n\n',
      events: [{ id: '4', event: 'run-failed', data: '{"code":"X"}' }],
      rest: '',
    },
    {
      name: 'an unnamed event is "message" and several data lines join with a line feed',
      buffer: 'data: a\ndata: b\n\n',
      events: [{ event: 'message', data: 'a\nb' }],
      rest: '',
    },
    {
      name: 'a block cut in the middle stays in the rest',
      buffer: 'id: 1\ndata: one\n\nid: 2\ndata: tw',
      events: [{ id: '1', event: 'message', data: 'one' }],
      rest: 'id: 2\ndata: tw',
    },
    {
      name: 'a block with an id but no data yields nothing',
      buffer: 'id: 9\n\n',
      events: [],
      rest: '',
    },
    {
      name: 'comment and blank blocks are skipped',
      buffer: ': keep-alive\n\n\n\ndata: x\n\n',
      events: [{ event: 'message', data: 'x' }],
      rest: '',
    },
    {
      name: 'values are trimmed on both sides, not only of one leading space',
      buffer: 'event:   run-completed  \ndata:    {}   \n\n',
      events: [{ event: 'run-completed', data: '{}' }],
      rest: '',
    },
    {
      name: 'an empty id is left out and unknown lines are ignored',
      buffer: 'id:\nretry: 10\nfoo\ndata: y\n\n',
      events: [{ event: 'message', data: 'y' }],
      rest: '',
    },
    {
      name: 'a carriage return inside a line stays part of the text; only outer white space goes',
      buffer: 'data: a\rb\r\n\n',
      events: [{ event: 'message', data: 'a\rb' }],
      rest: '',
    },
    {
      name: 'carriage-return line ends do not separate blocks',
      buffer: 'data: a\r\n\r\ndata: b\n\n',
      events: [{ event: 'message', data: 'a\nb' }],
      rest: '',
    },
  ];

  it.each(cases)('$name', ({ buffer, events, rest }) => {
    expect(parseEventStreamBuffer(buffer)).toEqual({ events, rest });
  });

  it('gives the same events whatever the chunk boundaries', () => {
    const stream = 'id: 1\ndata: {"type":"text-delta","delta":"héllo"}\n\n: ping\n\nid: 2\nevent: effect-boundary-crossed\ndata: {}\n\n';
    const whole = parseEventStreamBuffer(stream).events;
    for (let cut = 1; cut < stream.length; cut += 1) {
      const first = parseEventStreamBuffer(stream.slice(0, cut));
      const second = parseEventStreamBuffer(first.rest + stream.slice(cut));
      expect([...first.events, ...second.events]).toEqual(whole);
      expect(second.rest).toBe('');
    }
  });
});

describe('parseStreamPart', () => {
  const delta = { blockId: 'b1', offset: 0, delta: 'Hi', turnKey: 't1' };
  it.each([
    { name: 'a text delta', data: '{"type":"text-delta","turnKey":"t","delta":"x"}', valid: true },
    { name: 'an unknown type passes through', data: '{"type":"future-kind","x":1}', valid: true },
    { name: 'not JSON', data: '{"type":', valid: false },
    { name: 'no type', data: '{"delta":"x"}', valid: false },
    { name: 'an array', data: '[]', valid: false },
    { name: 'a reply block', data: JSON.stringify({ type: 'assistant-message', ...delta, generationId: 'g', disposition: 'final' }), valid: true },
    { name: 'a reply block with an unknown disposition', data: JSON.stringify({ type: 'assistant-message', ...delta, generationId: 'g', disposition: 'done' }), valid: false },
    { name: 'a reply block past the block limit', data: JSON.stringify({ type: 'assistant-message', ...delta, offset: 65535, generationId: 'g', disposition: 'final' }), valid: false },
    { name: 'a total length shorter than the text', data: JSON.stringify({ type: 'provider-summary', ...delta, totalLength: 1, source: 'gemini-thought-summary' }), valid: false },
    { name: 'a summary from its source', data: JSON.stringify({ type: 'provider-summary', ...delta, source: 'gemini-thought-summary' }), valid: true },
    { name: 'a narrative from a summary source', data: JSON.stringify({ type: 'native-narrative', ...delta, source: 'gemini-thought-summary' }), valid: false },
    { name: 'a narrative from its source', data: JSON.stringify({ type: 'native-narrative', ...delta, source: 'anthropic-updates' }), valid: true },
    { name: 'a client action with a bad action', data: JSON.stringify({ type: 'client-action', action: { type: 'open_surface', surface: 'nope' } }), valid: false },
  ])('$name: $valid', ({ data, valid }) => {
    const part = parseStreamPart(data);
    expect(part !== null).toBe(valid);
    if (valid) expect(part).toEqual(JSON.parse(data));
  });
});

describe('isValidClientAction', () => {
  it.each([
    { name: 'open the map', action: { type: 'open_surface', surface: 'map' }, valid: true },
    { name: 'close an automation', action: { type: 'close_surface', surface: `automation:${UUID.toUpperCase()}` }, valid: true },
    { name: 'an App with the aa prefix', action: { type: 'open_surface', surface: `app:aa:${'a'.repeat(128)}` }, valid: true },
    { name: 'an App name of 129 characters', action: { type: 'open_surface', surface: `app:aa:${'a'.repeat(129)}` }, valid: false },
    { name: 'a plan version', action: { type: 'open_surface', surface: 'plan:p_1:v12345678' }, valid: true },
    { name: 'a plan version of 9 digits', action: { type: 'open_surface', surface: 'plan:p_1:v123456789' }, valid: false },
    { name: 'a recon surface', action: { type: 'open_surface', surface: `recon:${UUID}:run-1` }, valid: true },
    { name: 'a scheduled surface without a UUID', action: { type: 'open_surface', surface: 'scheduled:abc' }, valid: false },
    { name: 'show an artifact', action: { type: 'show_artifact', chatId: UUID, artifactId: UUID, title: 'Report', version: 1 }, valid: true },
    { name: 'an artifact at version 0', action: { type: 'show_artifact', chatId: UUID, artifactId: UUID, title: 'Report', version: 0 }, valid: false },
    { name: 'an artifact title of 201 characters', action: { type: 'show_artifact', chatId: UUID, artifactId: UUID, title: 'x'.repeat(201), version: 1 }, valid: false },
    { name: 'an automation update', action: { type: 'automation_workspace_updated', projectId: UUID, automationId: UUID, reveal: false }, valid: true },
    { name: 'an automation update without reveal', action: { type: 'automation_workspace_updated', projectId: UUID, automationId: UUID }, valid: false },
    { name: 'bind the chat', action: { type: 'bind_chat_to_project', projectId: 'p', chatId: 'c' }, valid: true },
    { name: 'a versioned question', action: { type: 'ask_user_question', version: 1, decisionRequestId: 'd1', questions: [ASKED('q1')] }, valid: true },
    { name: 'an older question', action: { type: 'ask_user_question', questions: [ASKED('q1'), ASKED('q2')] }, valid: true },
    { name: 'a question list with a repeated id', action: { type: 'ask_user_question', questions: [ASKED('q1'), ASKED('q1')] }, valid: false },
    { name: 'a question without options', action: { type: 'ask_user_question', questions: [{ id: 'q1', prompt: 'Which?' }] }, valid: false },
    { name: 'a version without a request id', action: { type: 'ask_user_question', version: 1, questions: [ASKED('q1')] }, valid: false },
    { name: 'an unknown action', action: { type: 'reboot' }, valid: false },
  ])('$name: $valid', ({ action, valid }) => {
    expect(isValidClientAction(action)).toBe(valid);
  });
});
