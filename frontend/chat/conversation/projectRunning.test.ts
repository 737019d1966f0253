import { describe, expect, it } from 'vitest';
import { isProjectChatRunning, type ProjectRunningInput } from './projectRunning';

const idle: ProjectRunningInput = { busy: false, turnError: null, hasPendingSend: false, replyShown: false, pendingSendParked: false };

describe('whether a project chat runs', () => {
  it.each<{ name: string; input: Partial<ProjectRunningInput>; running: boolean }>([
    { name: 'an idle chat does not', input: {}, running: false },
    { name: 'a busy chat does', input: { busy: true }, running: true },
    { name: 'a pending first turn does before anything is sent', input: { hasPendingSend: true }, running: true },
    { name: 'a pending first turn whose reply shows does not', input: { hasPendingSend: true, replyShown: true }, running: false },
    { name: 'a first turn that waits for Retry does not', input: { hasPendingSend: true, pendingSendParked: true }, running: false },
    { name: 'a turn error shown stops it', input: { busy: true, hasPendingSend: true, turnError: 'The agent turn could not be completed' }, running: false },
  ])('$name', ({ input, running }) => {
    expect(isProjectChatRunning({ ...idle, ...input })).toBe(running);
  });
});
