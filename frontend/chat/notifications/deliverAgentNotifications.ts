// Announcing what is new to a user who is away: the candidates of one poll, each claimed before it
// is shown so that no page of this browser announces it again, with the reply's snippet as the
// body. Every failure ends the round silently; the next poll starts from the stored claims.
import type { NotificationPreferences } from '../../identity/contracts';
import { requestApiJson, apiRoute } from '../../platform/api';
import { isDesktopShell } from '../../platform/desktop';
import { fixedTexts } from '../../platform/i18n';
import { getNotificationPermission, sendAgentNotification, type OpenChatAction } from '../../platform/notifications';
import type { ChatRunStatus } from '../runStatus/chatRunStatuses';
import { fetchLastAssistantMessage } from '../sessions/fetchLastAssistantMessage';
import { claimCandidate, readNotificationClaims, writeNotificationClaims } from './notificationClaims';
import { notificationCandidates, notificationSnippet, readAttentionItems, type AttentionItem, type NotificationKind } from './notificationCandidates';

function isAborted(signal: AbortSignal): boolean {
  return signal.aborted;
}

export type NotificationTexts = ReturnType<typeof fixedTexts<'settings'>>;

export async function fetchAttentionItems(signal: AbortSignal): Promise<AttentionItem[]> {
  try {
    return await requestApiJson(apiRoute('agent-schedules', 'attention'), { signal, cache: 'no-store', uncorrelated: true, parse: readAttentionItems });
  } catch {
    return [];
  }
}

function heading(kind: NotificationKind, t: NotificationTexts): string {
  switch (kind) {
    case 'completed':
      return t('notifications.headings.completed');
    case 'failed':
      return t('notifications.headings.failed');
    case 'decision':
    case 'scheduled_decision':
      return t('notifications.headings.decision');
    case 'scheduled_finished':
      return t('notifications.headings.scheduledFinished');
    case 'scheduled_failed':
      return t('notifications.headings.scheduledFailed');
    default: {
      const unknownKind: never = kind;
      return unknownKind;
    }
  }
}

function scheduledBody(kind: NotificationKind, t: NotificationTexts): string | null {
  switch (kind) {
    case 'scheduled_finished':
      return t('notifications.bodies.scheduledFinishedPlain');
    case 'scheduled_failed':
      return t('notifications.bodies.scheduledFailedPlain');
    case 'scheduled_decision':
      return t('notifications.bodies.scheduledDecisionPlain');
    default:
      return null;
  }
}

export interface DeliveryRound {
  userId: string;
  preferences: NotificationPreferences;
  statuses: readonly ChatRunStatus[];
  signal: AbortSignal;
  texts: NotificationTexts;
  open: OpenChatAction;
  now?: () => number;
}

export async function deliverAgentNotifications({ userId, preferences, statuses, signal, texts, open, now = Date.now }: DeliveryRound): Promise<void> {
  const permission = isDesktopShell() ? 'granted' : await getNotificationPermission();
  const attention = preferences.scheduled && permission === 'granted' ? await fetchAttentionItems(signal) : [];
  if (signal.aborted) return;
  let claims = readNotificationClaims(userId);
  for (const candidate of notificationCandidates(permission, preferences, statuses, attention, claims)) {
    const claimed = claimCandidate(claims, candidate.id, now());
    if (!claimed) continue;
    writeNotificationClaims(userId, claimed);
    claims = claimed;
    const chatTitle = candidate.title ?? statuses.find((status) => status.chatId === candidate.chatId)?.title ?? null;
    const fixedBody = scheduledBody(candidate.kind, texts);
    const reply = fixedBody === null ? await fetchLastAssistantMessage(candidate.chatId, signal) : null;
    if (isAborted(signal)) return;
    const snippet = reply === null ? '' : notificationSnippet(reply);
    const body = fixedBody ?? (snippet === '' ? texts('notifications.open') : snippet);
    const trimmedTitle = chatTitle?.trim() ?? '';
    const title = trimmedTitle === '' ? heading(candidate.kind, texts) : `${heading(candidate.kind, texts)} · ${trimmedTitle}`;
    await sendAgentNotification({ id: candidate.id, title, body, chatId: candidate.chatId, open });
  }
}
