import { describe, expect, it } from 'vitest';
import { turnErrorTextKey } from '../messages/turnFailureText';
import { retryWaitText } from './turnErrorText';

describe('the turn error banner', () => {
  it.each([
    [75, '2 min'],
    [59.2, '1 min'],
    [59, '59 s'],
    [1, '1 s'],
    [3_600, '1 h'],
    [3_700, '1 h 2 min'],
    [7_260, '2 h 1 min'],
  ])('reads a wait of %s s as "%s"', (seconds, text) => {
    expect(retryWaitText(seconds)).toBe(text);
  });

  it.each([
    ['TypeError: Failed to fetch', 'session.connectionLost'],
    ['NetworkError when attempting to fetch resource.', 'session.connectionLost'],
    ['The stream reported: CONNECTION DROPPED', 'session.connectionLost'],
    ['The model service could not complete the response. Try again later or select another available model.', 'session.modelServiceFailed'],
    ['The agent run could not be completed', 'session.runFailed'],
    ['The agent turn could not be completed', 'session.runFailed'],
    ['The agent turn could not be completed.', null],
    ['Quota exceeded for this organization', null],
  ])('tells "%s" with %s', (error, key) => {
    expect(turnErrorTextKey(error)).toBe(key);
  });
});
