// The new-chat page's send: one creation at a time, the pending first message while the chat is
// created, the error and "Retry", and the hand-over to the chat's page. A message the page does
// not take is answered "returned", so the composer gets its text and files back; when the composer
// holds something new by then, the message stays in the thread as the failed one instead. Text
// written while the chat is created goes on as the draft of the chat's own composer.
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { useNavigate } from 'react-router';
import { carryNewChatWorkspace, notifyProjectsChanged } from '../../workspace/contracts';
import { lockComposerDraft, NEW_CHAT_DRAFT_SLOT, storeComposerDraft } from '../composer/composerDrafts';
import { carryComposerFiles } from '../composer/carriedComposerFiles';
import { attachmentDescriptor, messageWithAttachmentMarkers } from '../messages/attachmentMarkers';
import type { ChatMessage } from '../messages/chatMessage';
import { setPendingSend } from '../runs/pendingSends';
import type { DeliveryOutcome } from '../runtime/composerRuntime';
import { nowIso } from '../turns/workTraceRecords';
import { clearDraftUploadKey } from '../uploads/draftUploadKeys';
import { currentUploadLimits, uploadManager } from '../uploads/pageUploads';
import type { AutonomySettings } from './autonomySettings';
import { createChat, notifyChatsChanged } from '../sessions/chatOperations';
import { setProvisionalChatTitle } from '../sessions/provisionalChatTitles';
import { titleFromFirstMessage } from '../sessions/titleFromFirstMessage';
import { hasAnnotationDrafts, useAnnotationSession } from '../annotations/annotationSession';
import type { ChatNavigationState } from '../sessions/chatNavigationState';
import {
  checkFirstTurn,
  createdChatAddress,
  creationKeyFor,
  firstSendOf,
  NEW_CHAT_TEXTS,
  NEW_CHAT_UPLOAD_SLOT,
  waitForUploads,
  type KeyedCreation,
} from '../sessions/newChatStart';

export interface NewChatStartSettings {
  projectId: string | null;
  projectName: string | undefined;
  /** The "reconciliationFilter" query value. */
  filterText: string | null;
  modelId: string | null;
  /** The effort as the chat is created with it. */
  effort: string;
  /** The effort the first turn asks for (the chosen model's provider may not offer every level). */
  turnEffort: string;
  autonomy: AutonomySettings;
  /** Whether the composer would take a returned message back (it does only while empty). */
  isComposerEmpty: () => boolean;
  /** The composer's text, read once the chat is created (the send emptied it before). */
  composerText: () => string;
  /** The files attached in the composer meanwhile, read once the chat is created. */
  composerFiles?: () => readonly File[];
}

export interface NewChatStart {
  /** The composer's send. */
  send: (text: string, files: readonly File[]) => Promise<DeliveryOutcome>;
  /** Sends the last message that started a creation again, with its files, past the composer. */
  retry: () => Promise<void>;
  cancel: () => void;
  sending: boolean;
  pendingMessage: ChatMessage | null;
  /** The message whose creation failed while the composer held other text: shown until sent again or replaced. */
  failedMessage: ChatMessage | null;
  error: string | null;
  /** The last text sent and its files, for "Retry". */
  lastSent: () => { text: string; files: readonly File[] } | null;
}

export function useNewChatStart(settings: NewChatStartSettings): NewChatStart {
  const navigate = useNavigate();
  const annotationSession = useAnnotationSession();
  const session = useRef(annotationSession);
  useLayoutEffect(() => {
    session.current = annotationSession;
  });
  const [sending, setSending] = useState(false);
  const [pendingMessage, setPendingMessage] = useState<ChatMessage | null>(null);
  const [failedMessage, setFailedMessage] = useState<ChatMessage | null>(null);
  const [error, setError] = useState<string | null>(null);
  const latest = useRef(settings);
  useLayoutEffect(() => {
    latest.current = settings;
  });
  const attempt = useRef<AbortController | null>(null);
  const last = useRef<{ text: string; files: readonly File[] } | null>(null);
  const previous = useRef<KeyedCreation | null>(null);

  // Leaving the page stops a running creation.
  useEffect(() => () => attempt.current?.abort(), []);

  const start = useCallback(
    async (text: string, files: readonly File[], from: 'composer' | 'retry'): Promise<DeliveryOutcome> => {
      if (attempt.current !== null) return 'returned';
      const current = latest.current;
      const check = checkFirstTurn(text, files.length, {
        filterText: current.filterText,
        projectId: current.projectId,
        maxFilesPerTurn: currentUploadLimits().maxFilesPerTurn,
      });
      if ('refused' in check) {
        if (check.refused === 'too-many-files') setError(check.error);
        return 'returned';
      }
      const controller = new AbortController();
      attempt.current = controller;
      // Only a message that starts a creation becomes the one "Retry" sends again.
      last.current = { text, files };
      const fields = {
        ...(current.projectId ? { projectId: current.projectId } : {}),
        ...(current.modelId ? { modelId: current.modelId } : {}),
        effort: current.effort,
        autonomyLevel: current.autonomy.level,
        autonomyBudget: current.autonomy.budget,
      };
      const request = JSON.stringify({ ...fields, text });
      const key = creationKeyFor(previous.current, request, files, () => crypto.randomUUID());
      const creation: KeyedCreation = { key, request, files, mayHaveCreated: true };
      previous.current = creation;
      const { turn } = check;
      const message: ChatMessage = {
        id: `pending:${key}`,
        role: 'user',
        content: turn.content,
        createdAt: nowIso(),
        attachments: files.map((file) => attachmentDescriptor(file)),
      };
      // A message sent back past the composer, or while the user wrote anew, is not taken back.
      const giveBack = () => {
        setPendingMessage(null);
        setFailedMessage(from === 'composer' && latest.current.isComposerEmpty() ? null : message);
      };
      setError(null);
      setSending(true);
      setFailedMessage(null);
      setPendingMessage(message);
      try {
        // The message shows, with Stop, while its files finish transferring.
        const uploadFailure = await waitForUploads(files, uploadManager, controller.signal);
        controller.signal.throwIfAborted();
        if (uploadFailure !== null) {
          giveBack();
          setError(uploadFailure);
          return 'returned';
        }
        const chat = await createChat({ ...fields, signal: controller.signal, idempotencyKey: key });
        const firstSend = firstSendOf(turn, files, key);
        setPendingSend(chat.id, firstSend);
        // The chat's row in the lists shows the title its first message gives it, as the server will.
        setProvisionalChatTitle(chat.id, titleFromFirstMessage(messageWithAttachmentMarkers(firstSend.content, files)));
        carryNewChatWorkspace(chat.id);
        // The new chat's annotation drafts go with it to the chat's page, whose first turn sends them.
        const drafts = session.current?.getSnapshot();
        if (drafts && hasAnnotationDrafts(drafts)) session.current?.claimConversation(chat.id);
        // Stored before the chat's page opens, so its composer starts with it.
        const written = latest.current.composerText();
        if (written !== '') storeComposerDraft(chat.id, written);
        carryComposerFiles(chat.id, latest.current.composerFiles?.() ?? []);
        const state: ChatNavigationState & Record<string, unknown> = {
          createdChat: chat,
          ...(current.projectName !== undefined ? { projectName: current.projectName } : {}),
          firstContent: firstSend.content,
          files: [...files],
          key,
          ...(firstSend.mode ? { mode: firstSend.mode } : {}),
          ...(firstSend.invokedSkill ? { invokedSkill: firstSend.invokedSkill } : {}),
          ...(current.modelId ? { modelId: current.modelId } : {}),
          effort: current.turnEffort,
        };
        void navigate(createdChatAddress(chat.id, turn.filter), { replace: true, viewTransition: true, state });
        clearDraftUploadKey(NEW_CHAT_UPLOAD_SLOT);
        lockComposerDraft(NEW_CHAT_DRAFT_SLOT);
        notifyProjectsChanged();
        notifyChatsChanged();
        return undefined;
      } catch {
        if (controller.signal.aborted && previous.current === creation) previous.current = { ...creation, mayHaveCreated: false };
        if (attempt.current === controller) {
          giveBack();
          if (!controller.signal.aborted) setError(NEW_CHAT_TEXTS.startFailed);
        }
        return 'returned';
      } finally {
        if (attempt.current === controller) {
          attempt.current = null;
          setSending(false);
        }
      }
    },
    [navigate],
  );

  const send = useCallback((text: string, files: readonly File[]) => start(text, files, 'composer'), [start]);
  const retry = useCallback(async () => {
    if (last.current !== null) await start(last.current.text, last.current.files, 'retry');
  }, [start]);
  const cancel = useCallback(() => attempt.current?.abort(), []);
  const lastSent = useCallback(() => last.current, []);

  return { send, retry, cancel, sending, pendingMessage, failedMessage, error, lastSent };
}
