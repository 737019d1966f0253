// What the notifier announces: the candidates from the run statuses and the scheduled work that
// needs attention, and the texts of a notification.
import type { NotificationPreferences } from '../../identity/contracts';
import type { NotificationPermissionState } from '../../platform/desktop';
import type { ChatRunStatus } from '../runStatus/chatRunStatuses';
import type { NotificationClaims } from './notificationClaims';

export type NotificationKind = 'completed' | 'failed' | 'decision' | 'scheduled_finished' | 'scheduled_failed' | 'scheduled_decision';

export interface NotificationCandidate {
  id: string;
  chatId: string;
  kind: NotificationKind;
  title: string | null;
}

export interface AttentionItem {
  id: string;
  chatId: string;
  kind: string;
  event: string | null;
}

const ATTENTION_KINDS = new Set(['approval', 'business_input', 'schedule_authority', 'schedule_notification']);

/** The attention items of an answer: objects with text ids of a known kind; anything else none. */
export function readAttentionItems(answer: unknown): AttentionItem[] {
  if (!Array.isArray(answer)) return [];
  const items: AttentionItem[] = [];
  for (const value of answer) {
    if (typeof value !== 'object' || value === null) continue;
    const { id, chatId, kind, details } = value as Record<string, unknown>;
    if (typeof id !== 'string' || typeof chatId !== 'string' || typeof kind !== 'string' || !ATTENTION_KINDS.has(kind)) continue;
    const event = typeof details === 'object' && details !== null ? (details as Record<string, unknown>).event : undefined;
    items.push({ id, chatId, kind, event: typeof event === 'string' ? event : null });
  }
  return items;
}

export function attentionNotificationKind(item: Pick<AttentionItem, 'event'>): NotificationKind {
  switch (item.event) {
    case 'occurrence_succeeded':
      return 'scheduled_finished';
    case 'occurrence_failed':
    case 'occurrence_cancelled':
      return 'scheduled_failed';
    default:
      return 'scheduled_decision';
  }
}

export function notificationCandidates(
  permission: NotificationPermissionState,
  preferences: Pick<NotificationPreferences, 'completions' | 'decisions' | 'scheduled'>,
  statuses: Iterable<ChatRunStatus>,
  attentionItems: readonly AttentionItem[],
  claims: NotificationClaims,
): NotificationCandidate[] {
  if (permission !== 'granted') return [];
  const candidates: NotificationCandidate[] = [];
  for (const status of statuses) {
    if (status.indicator !== 'unseen_result' || status.status === 'cancelled') continue;
    let kind: NotificationKind | null;
    if (status.awaitingDecision) kind = preferences.decisions ? 'decision' : null;
    else kind = preferences.completions ? (status.status === 'failed' ? 'failed' : 'completed') : null;
    const id = `run:${status.runId}`;
    if (kind === null || id in claims) continue;
    candidates.push({ id, chatId: status.chatId, kind, title: status.title });
  }
  if (preferences.scheduled) {
    for (const item of attentionItems) {
      const id = `attention:${item.id}`;
      if (id in claims) continue;
      candidates.push({ id, chatId: item.chatId, kind: attentionNotificationKind(item), title: null });
    }
  }
  return candidates;
}

const SNIPPET_LIMIT = 140;
const SNIPPET_CUT = 139;
const SNIPPET_WORD_BREAK_AFTER = 80;

const graphemes = new Intl.Segmenter(undefined, { granularity: 'grapheme' });

/**
 * The text's first `length` UTF-16 units or fewer, ending between two characters as a reader sees
 * them: never inside a surrogate pair (half an emoji is not text), nor inside a flag or a joined
 * emoji sequence.
 */
function headOfText(text: string, length: number): string {
  let end = 0;
  for (const { index, segment } of graphemes.segment(text)) {
    if (index + segment.length > length) break;
    end = index + segment.length;
  }
  return text.slice(0, end);
}

/** The reply as one plain line of at most 140 characters, cut at a word where one is near the end. */
export function notificationSnippet(text: string): string {
  const plain = text
    .replace(/```[\s\S]*?```/g, ' ')
    .replace(/\[([^\]]*)\]\([^)]*\)/g, '$1')
    .replace(/[#>*_~`]/g, '')
    .replace(/\s+/g, ' ')
    .trim();
  if (plain.length <= SNIPPET_LIMIT) return plain;
  let cut = headOfText(plain, SNIPPET_CUT);
  const lastSpace = cut.lastIndexOf(' ');
  if (lastSpace > SNIPPET_WORD_BREAK_AFTER) cut = cut.slice(0, lastSpace);
  return `${cut.trimEnd()}…`;
}
