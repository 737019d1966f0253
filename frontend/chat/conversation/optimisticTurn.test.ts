import { describe, expect, it } from 'vitest';
import { testDraft } from '../annotations/annotationTestDrafts';
import type { AgentRunIntent } from '../runs/agentRunTypes';
import { startWorkTrace } from '../turns/workTrace';
import { carriesAnnotationDrafts, openOptimisticTurn, type OptimisticTurnInput } from './optimisticTurn';

const trace = startWorkTrace('2026-03-01T10:00:00.000Z');
const ledger = new File(['a,b'], 'ledger.csv', { type: 'text/csv' });
const screenshot = new File(['png'], 'anotacion-a2.png', { type: 'image/png' });
const base: OptimisticTurnInput = { content: 'Compare it with the bank', files: [], trace, drafts: [], withDrafts: true };

describe('the turn a send opens', () => {
  it.each<{ name: string; input: Partial<OptimisticTurnInput>; expected: Record<string, unknown>; absent?: string[] }>([
    {
      name: 'a plain message names no chat, files, skill or annotations',
      input: {},
      expected: { userText: 'Compare it with the bank', workTrace: trace, timeline: [] },
      absent: ['chatId', 'attachments', 'invokedSkill', 'annotations', 'annotationPreview'],
    },
    { name: 'the project view\'s turn belongs to its chat, also to none yet', input: { chatId: null }, expected: { chatId: null } },
    {
      name: 'files show as their descriptors',
      input: { files: [ledger] },
      expected: { attachments: [{ name: 'ledger.csv', size: 3, contentType: 'text/csv' }] },
    },
    {
      name: 'a skill shows under the name the message spelled',
      input: { invokedSkill: { id: 'sk-1', args: { month: 3 } }, skillName: 'reconcile' },
      expected: { invokedSkill: { id: 'sk-1', args: { month: 3 }, name: 'reconcile' } },
    },
    { name: 'a skill without a spelled name shows none', input: { invokedSkill: { id: 'sk-1' } }, expected: {}, absent: ['invokedSkill'] },
    {
      name: 'the drafts ride along in their order, with previews of those that have a screenshot',
      input: { drafts: [testDraft('a1', 'Total is off'), testDraft('a2', 'Check this', { image: screenshot })] },
      expected: {
        annotations: { version: 1, items: [expect.objectContaining({ id: 'a1' }), expect.objectContaining({ id: 'a2' })] },
        annotationPreview: [{ id: 'a2', image: screenshot }],
      },
    },
    {
      name: 'drafts without screenshots carry no previews',
      input: { drafts: [testDraft('a1', 'Total is off')] },
      expected: { annotations: { version: 1, items: [expect.objectContaining({ id: 'a1' })] } },
      absent: ['annotationPreview'],
    },
    {
      name: 'drafts that do not ride along stay out',
      input: { drafts: [testDraft('a1', 'Total is off', { image: screenshot })], withDrafts: false },
      expected: {},
      absent: ['annotations', 'annotationPreview'],
    },
  ])('$name', ({ input, expected, absent = [] }) => {
    const turn = openOptimisticTurn({ ...base, ...input });
    expect(turn).toMatchObject(expected);
    for (const field of absent) expect(turn).not.toHaveProperty(field);
  });

  it.each<{ standalone: boolean; intent: AgentRunIntent | undefined; carries: boolean }>([
    { standalone: true, intent: undefined, carries: true },
    { standalone: true, intent: 'resume_authorized_action', carries: true },
    { standalone: false, intent: undefined, carries: true },
    { standalone: false, intent: 'chat', carries: true },
    { standalone: false, intent: 'resume_authorized_action', carries: false },
    { standalone: false, intent: 'execute_approved_plan', carries: false },
  ])('standalone $standalone, intent $intent: the drafts ride along $carries', ({ standalone, intent, carries }) => {
    expect(carriesAnnotationDrafts(standalone, intent)).toBe(carries);
  });
});
