import { describe, expect, it } from 'vitest';
import { AgentTurnUnavailableError } from '../runs/agentRunErrors';
import { AGENT_NOT_READY_TEXT, decisionSendOutcome, type DecisionSendCallbacks } from './decisionSendOutcome';

type Send = (callbacks: DecisionSendCallbacks) => Promise<unknown>;

describe('the outcome of a decision answer sent as a turn', () => {
  it.each<{ name: string; send: Send; outcome: string }>([
    {
      name: 'accepted, while the run goes on',
      send: ({ onAccepted }) => {
        onAccepted();
        return new Promise(() => undefined);
      },
      outcome: 'accepted',
    },
    {
      name: 'queued behind the running turn',
      send: ({ onQueued }) => {
        onQueued();
        return Promise.resolve();
      },
      outcome: 'queued',
    },
  ])('$name', async ({ send, outcome }) => {
    await expect(decisionSendOutcome(send)).resolves.toBe(outcome);
  });

  it.each<{ name: string; send: Send; message: string }>([
    { name: 'a send that ended without acceptance sent nothing', send: () => Promise.resolve(), message: AGENT_NOT_READY_TEXT },
    { name: 'the agent is not ready', send: () => Promise.reject(new AgentTurnUnavailableError()), message: AGENT_NOT_READY_TEXT },
    { name: 'another failure keeps its message', send: () => Promise.reject(new Error('Network down')), message: 'Network down' },
  ])('$name', async ({ send, message }) => {
    await expect(decisionSendOutcome(send)).rejects.toThrow(message);
  });
});
