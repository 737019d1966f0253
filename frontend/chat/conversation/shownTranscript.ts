// Which transcript a chat view holds as its active chat changes. A transcript on screen belongs to
// the chat it was loaded for; once the view leaves that chat it shows "loading" for the next one
// and no longer counts as any chat's, so coming back to a chat whose load was cut short loads it
// again instead of waiting on a load that was aborted.
import type { Transcript } from './shownMessages';

export interface ShownTranscript {
  /** The chat whose stored messages the transcript holds; null while none is on screen. */
  chatId: string | null;
  transcript: Transcript;
}

/** The transcript for the view's new active chat, and whether that chat's messages must be loaded. */
export function transcriptForChat(shown: ShownTranscript, chatId: string | null): ShownTranscript & { load: boolean } {
  if (chatId === null) return { chatId: null, transcript: [], load: false };
  if (shown.chatId === chatId && typeof shown.transcript !== 'string') return { ...shown, load: false };
  return { chatId: null, transcript: 'loading', load: true };
}
