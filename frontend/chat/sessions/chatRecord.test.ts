import { describe, expect, it } from 'vitest';
import { AgentContextReadError } from './agentContextReadError';
import { chatSummaryCacheKey, readChat } from './chatRecord';

describe('readChat', () => {
  it.each([
    {
      name: 'a list entry with every field',
      value: {
        id: 'c1',
        title: 'Close March',
        projectId: 'p1',
        projectName: 'Month-end close',
        lastMessageAt: '2025-03-31T10:00:00Z',
        modelId: 'model-a',
        effort: 'high',
        scheduled: [{ id: 's1', title: 'Daily' }],
        unknown: true,
      },
      expected: {
        id: 'c1',
        title: 'Close March',
        projectId: 'p1',
        projectName: 'Month-end close',
        lastMessageAt: '2025-03-31T10:00:00Z',
        modelId: 'model-a',
        effort: 'high',
        scheduled: [{ id: 's1', title: 'Daily' }],
      },
    },
    { name: 'a chat without a project', value: { id: 'c1', projectId: null, projectName: null, modelId: null }, expected: { id: 'c1', projectId: null, projectName: null, modelId: null } },
    {
      name: 'fields of the wrong type, dropped one by one',
      value: { id: 'c1', title: null, projectId: 4, projectName: {}, lastMessageAt: 0, modelId: false, effort: null, scheduled: 'daily' },
      expected: { id: 'c1' },
    },
    { name: 'schedules that are not records, left out', value: { id: 'c1', scheduled: [{ id: 's1' }, 'x', null] }, expected: { id: 'c1', scheduled: [{ id: 's1' }] } },
    { name: 'no id', value: { title: 'Orphan' }, expected: null },
    { name: 'an empty id', value: { id: '' }, expected: null },
    { name: 'a number for an id', value: { id: 7 }, expected: null },
    { name: 'a list', value: [{ id: 'c1' }], expected: null },
  ])('reads $name', ({ value, expected }) => {
    expect(readChat(value)).toEqual(expected);
  });
});

it('names the summary cache key and the context read failure', () => {
  expect(chatSummaryCacheKey('c1')).toBe('chat:c1:summary');
  const error = new AgentContextReadError('agent-authorization', 503);
  expect(error).toMatchObject({ message: 'Could not refresh agent context (agent-authorization, HTTP 503)', endpoint: 'agent-authorization', status: 503 });
  expect(error).toBeInstanceOf(Error);
});
