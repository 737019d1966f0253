// The message queue's texts of one language: the `queue` group of the chat texts. Built apart from
// the rest of the chat activity texts so that it loads with the chat page that shows the queue.
import { useMemo } from 'react';
import { fixedTexts, useUiLanguage, type UiLanguage } from '../../platform/i18n';
import type { MessageQueueItemStatus } from './messageQueue';
import type { QueuedItemLabels } from './queuedItems';

export interface MessageQueueTexts extends QueuedItemLabels {
  status: (status: MessageQueueItemStatus) => string;
  loading: string;
  empty: string;
  unavailable: string;
  refreshFailed: string;
  retry: string;
  loadFailed: string;
  hitlPending: string;
  pendingSummary: (count: number, statuses: string) => string;
  position: (position: number, total: number) => string;
  pendingCount: (count: number) => string;
  panelLabel: (count: number) => string;
  pendingMessages: string;
  moveToFront: string;
  movingToFront: string;
  moveToFrontMessage: (position: number) => string;
  moveToFrontHint: string;
  alreadyNext: string;
  nextMessage: string;
  movedToFront: string;
  retryMessage: (position: number) => string;
  deleteAction: string;
  deleteMessage: (position: number) => string;
  editMessage: (position: number) => string;
  optionsFor: (position: number) => string;
  dismiss: string;
  takenBack: string;
  editTakenBack: string;
  discard: string;
}

export function messageQueueTextsFor(language: UiLanguage): MessageQueueTexts {
  const t = fixedTexts('chat', language);
  const statuses = { queued: t('queue.status.queued'), steering: t('queue.status.steering'), failed: t('queue.status.failed') };
  return {
    // Consumed and deleted items leave the queue; they never show with a status of their own.
    status: (status) => (status === 'steering' || status === 'failed' ? statuses[status] : statuses.queued),
    loading: t('queue.loading'),
    empty: t('queue.empty'),
    unavailable: t('queue.unavailable'),
    refreshFailed: t('queue.refreshFailed'),
    retry: t('queue.retry'),
    loadFailed: t('queue.loadFailed'),
    hitlPending: t('queue.hitlPending'),
    pendingSummary: (count, list) => t('queue.pendingSummary', { count, statuses: list }),
    position: (position, total) => t('queue.position', { position, total }),
    pendingCount: (count) => t('queue.pendingCount', { count }),
    panelLabel: (count) => t('queue.panelLabel', { count }),
    pendingMessages: t('queue.pendingMessages'),
    moveToFront: t('queue.moveToFront'),
    movingToFront: t('queue.movingToFront'),
    moveToFrontMessage: (position) => t('queue.moveToFrontMessage', { position }),
    moveToFrontHint: t('queue.moveToFrontHint'),
    alreadyNext: t('queue.alreadyNext'),
    nextMessage: t('queue.nextMessage'),
    movedToFront: t('queue.movedToFront'),
    retryMessage: (position) => t('queue.retryMessage', { position }),
    deleteAction: t('queue.deleteAction'),
    deleteMessage: (position) => t('queue.deleteMessage', { position }),
    editMessage: (position) => t('queue.editMessage', { position }),
    optionsFor: (position) => t('queue.optionsFor', { position }),
    dismiss: t('queue.dismiss'),
    takenBack: t('queue.takenBack'),
    editTakenBack: t('queue.editTakenBack'),
    discard: t('queue.discard'),
    approvedActionTurn: t('queue.approvedActionTurn'),
    publishedOutsideChatTurn: t('queue.publishedOutsideChatTurn'),
    withdrawnMessage: t('queue.withdrawnMessage'),
  };
}

export function useMessageQueueTexts(): MessageQueueTexts {
  const language = useUiLanguage();
  return useMemo(() => messageQueueTextsFor(language), [language]);
}
