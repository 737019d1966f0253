// What a composed text must be to go out. The composer's own rule (the send guard that every
// composer editor adds to its composer): a text with the plan directive needs content besides it,
// and the content must be within the length limit. The new chat's rule for its first turn adds: a content that starts with "/" goes
// out only as the invocation of a known skill; blank content needs a file.
import type { SendGuard } from '../runtime/composerRuntime';
import { composerLengthState } from './composerLength';
import { parseComposerMessage, type ParsedComposerMessage } from './parseComposerMessage';

export const composerSendGuard: SendGuard = ({ text }) => {
  const parsed = parseComposerMessage(text);
  if (parsed.planDirective && parsed.content === '') return false;
  return composerLengthState(parsed.content.length).accepted;
};

export type FirstTurnRefusal = 'unfinished-command' | 'empty-plan' | 'blank' | 'too-long';

/**
 * Why a new chat's first turn cannot go out as composed, or null when it can. The page hands a
 * refused message back to the composer ("returned"), so nothing the user wrote is lost.
 */
export function firstTurnRefusal(parsed: ParsedComposerMessage, fileCount: number): FirstTurnRefusal | null {
  if (parsed.planDirective && parsed.content === '') return 'empty-plan';
  if (parsed.content.trim() === '' && fileCount === 0) return 'blank';
  if (parsed.content.startsWith('/') && parsed.invokedSkill === undefined) return 'unfinished-command';
  if (!composerLengthState(parsed.content.length).accepted) return 'too-long';
  return null;
}
