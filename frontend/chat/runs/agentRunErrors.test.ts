import { describe, expect, it } from 'vitest';
import { AGENT_RUN_FAILURE_TEXTS, agentRunAcceptanceMessage, runFailureFromResult } from './agentRunErrors';

const STATE_TOO_LARGE =
  'The turn stopped because its accumulated tool results exceeded the size the agent can transfer. Changes already saved are kept; review the listed actions before retrying.';

describe('runFailureFromResult', () => {
  it.each([
    { name: 'a known code gives its text', result: { code: 'MODEL_NOT_AVAILABLE', message: 'raw' }, failure: { code: 'MODEL_NOT_AVAILABLE', message: 'The selected model is no longer available. Select another model before trying again.' } },
    { name: 'the payload code is read as the state code', result: { code: 'AGENT_OPERATION_PAYLOAD_TOO_LARGE' }, failure: { code: 'AGENT_STATE_TOO_LARGE', message: STATE_TOO_LARGE } },
    { name: 'retryAfterSeconds is rounded up', result: { code: 'AGENT_UNAVAILABLE', retryAfterSeconds: 2.1 }, failure: { code: 'AGENT_UNAVAILABLE', message: AGENT_RUN_FAILURE_TEXTS.AGENT_UNAVAILABLE, retryAfterSeconds: 3 } },
    { name: 'retryAfterSeconds 0 is dropped', result: { code: 'AGENT_UNAVAILABLE', retryAfterSeconds: 0 }, failure: { code: 'AGENT_UNAVAILABLE', message: AGENT_RUN_FAILURE_TEXTS.AGENT_UNAVAILABLE } },
    { name: 'a negative retryAfterSeconds is dropped', result: { code: 'AGENT_UNAVAILABLE', retryAfterSeconds: -4 }, failure: { code: 'AGENT_UNAVAILABLE', message: AGENT_RUN_FAILURE_TEXTS.AGENT_UNAVAILABLE } },
    { name: 'an unknown code gives nothing', result: { code: 'SOMETHING_ELSE', message: 'server text' }, failure: undefined },
    { name: 'an inherited property name is not a code', result: { code: 'toString' }, failure: undefined },
    { name: 'no code gives nothing', result: { message: 'x' }, failure: undefined },
  ])('$name', ({ result, failure }) => {
    expect(runFailureFromResult(result)).toEqual(failure);
  });
});

describe('agentRunAcceptanceMessage', () => {
  it.each([
    { name: 'the length refusal becomes the composer text', message: 'content cannot exceed 20000 characters', text: 'This message is over 20000 characters. Shorten it to send.' },
    { name: 'a near miss keeps the server text', message: 'content cannot exceed many characters', text: 'content cannot exceed many characters' },
    { name: 'another server message is shown', message: 'Chat is archived', text: 'Chat is archived' },
    { name: 'no message gives the fallback', message: undefined, text: 'The agent run could not be accepted' },
  ])('$name', ({ message, text }) => {
    expect(agentRunAcceptanceMessage(message)).toBe(text);
  });
});
