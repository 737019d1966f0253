import { describe, expect, it } from 'vitest';
import { serializeAgentRunRequest, type AgentRunRequestFields } from './agentRunTypes';

const context = {
  surface: 'map',
  openSurfaces: ['map'],
  mentions: [{ type: 'node', id: 'n1', name: 'Pump' }],
};

describe('serializeAgentRunRequest', () => {
  const cases: { name: string; fields: AgentRunRequestFields; text: string }[] = [
    {
      name: 'a plain message has content and delivery only',
      fields: { content: 'Hello' },
      text: '{"content":"Hello","delivery":"queue_if_busy"}',
    },
    {
      name: 'every field, given in another order, is written in the fixed order',
      fields: {
        retryOfRunId: 'run-0',
        effort: 'high',
        authorizationId: 'auth-1',
        invokedSkill: { id: 'skill-1', args: { depth: 2 } },
        planReview: { planId: 'plan-1', version: 3, contentHash: 'abc' },
        mode: 'plan',
        intent: 'execute_approved_plan',
        workspaceContext: context,
        annotations: { version: 1, items: [] },
        uploadIds: ['u1'],
        content: 'Go',
      },
      text:
        '{"content":"Go","delivery":"queue_if_busy","uploadIds":["u1"],"annotations":{"version":1,"items":[]},' +
        '"workspaceContext":{"surface":"map","openSurfaces":["map"],"mentions":[{"type":"node","id":"n1","name":"Pump"}]},' +
        '"intent":"execute_approved_plan","mode":"plan","planReview":{"planId":"plan-1","version":3,"contentHash":"abc"},' +
        '"invokedSkill":{"id":"skill-1","args":{"depth":2}},"authorizationId":"auth-1","effort":"high","retryOfRunId":"run-0"}',
    },
    {
      name: 'the "chat" intent is never sent',
      fields: { content: 'Hi', intent: 'chat' },
      text: '{"content":"Hi","delivery":"queue_if_busy"}',
    },
    {
      name: 'duplicate upload ids are removed, first occurrence kept',
      fields: { content: 'Files', uploadIds: ['b', 'a', 'b', 'a'] },
      text: '{"content":"Files","delivery":"queue_if_busy","uploadIds":["b","a"]}',
    },
    {
      name: 'an empty upload list is left out',
      fields: { content: 'x', uploadIds: [] },
      text: '{"content":"x","delivery":"queue_if_busy"}',
    },
    {
      name: 'a skill without args carries only its id',
      fields: { content: 'x', invokedSkill: { id: 's' } },
      text: '{"content":"x","delivery":"queue_if_busy","invokedSkill":{"id":"s"}}',
    },
    {
      name: 'undefined optional fields are left out, not sent as null',
      fields: { content: 'x', mode: undefined, effort: undefined, workspaceContext: undefined },
      text: '{"content":"x","delivery":"queue_if_busy"}',
    },
  ];

  it.each(cases)('$name', ({ fields, text }) => {
    expect(serializeAgentRunRequest(fields)).toBe(text);
  });

  it('makes the same text for the same turn, byte for byte', () => {
    const fields: AgentRunRequestFields = { content: 'Ünïcode ✓', uploadIds: ['a'], workspaceContext: context, effort: 'max' };
    expect(serializeAgentRunRequest({ ...fields })).toBe(serializeAgentRunRequest(fields));
  });
});
