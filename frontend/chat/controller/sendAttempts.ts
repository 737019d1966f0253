// The controller's memory of its last send. A message sent again while the outcome of its last
// attempt is unknown goes under the same key, so the server starts it at most once; a settled
// attempt's key would only recover the old run, so a new attempt gets a new key, and names the run
// it retries when the last one failed.
import { attachmentDescriptor, messageWithAttachmentMarkers } from '../messages/attachmentMarkers';
import type { AgentRunEffort, AgentRunRequestFields, WorkspaceContext } from '../runs/agentRunTypes';
import { getPendingSend } from '../runs/pendingSends';
import { findJournalEntry, findJournalEntryByContent, type SendJournalEntry } from '../runs/sendJournal';
import type { AnnotationTurn } from '../annotations/annotationTurn';
import type { UploadManager } from '../uploads/uploadManager';
import { collectMessageMentions, mergeMentionsIntoContext, type MentionEntity } from './messageMentions';

/** The send's fields that are part of the turn (a subset of the controller's send options). */
export interface AttemptTurnOptions {
  isRetry?: boolean;
  key?: string;
  intent?: AgentRunRequestFields['intent'];
  authorizationId?: string;
  mode?: AgentRunRequestFields['mode'];
  planReview?: AgentRunRequestFields['planReview'];
  invokedSkill?: AgentRunRequestFields['invokedSkill'];
}

/** What the view sends with: its model, effort, context and the entities its mentions name. */
export interface AttemptContext {
  modelId: string;
  effort?: AgentRunEffort;
  workspaceContext?: WorkspaceContext;
  mentionEntities?: readonly MentionEntity[];
}

export type AttemptAnnotations = Pick<AnnotationTurn, 'digest' | 'screenshots' | 'rememberedKey' | 'remember'>;

export interface SendAttempt {
  chatId: string;
  fingerprint: string;
  key: string;
  uploadIds: string[];
  workspaceContext: WorkspaceContext | undefined;
  settled: boolean;
  failedRunId: string | null;
  retryOfRunId: string | undefined;
  /** The stored body's fields of the journal entry this attempt resumes. */
  storedFields: Partial<AgentRunRequestFields> | undefined;
}

export interface AttemptTurn {
  chatId: string;
  /** The turn's text without markers. */
  text: string;
  /** The message as typed, with its files' markers. */
  messageContent: string;
  /** Every file sent: the marked files, then the drafts' screenshots. */
  files: readonly File[];
  options: AttemptTurnOptions;
  annotations: AttemptAnnotations | null;
}

function storedFieldsOf(entry: SendJournalEntry): Partial<AgentRunRequestFields> | undefined {
  try {
    const value: unknown = JSON.parse(entry.body);
    return typeof value === 'object' && value !== null && !Array.isArray(value) ? value : undefined;
  } catch {
    return undefined;
  }
}

/** The send options that are part of the turn, in the order the attempt's fingerprint lists them. */
export function turnFields(options: AttemptTurnOptions): Pick<AgentRunRequestFields, 'intent' | 'authorizationId' | 'mode' | 'planReview' | 'invokedSkill'> {
  const { intent, authorizationId, mode, planReview, invokedSkill } = options;
  return { intent, authorizationId, mode, planReview, invokedSkill };
}

/** The text with one marker per file, each naming the file's upload when it has one. */
export function withUploadMarkers(text: string, files: readonly File[], uploadIds: readonly (string | undefined)[]): string {
  return messageWithAttachmentMarkers(
    text,
    files.map((file, index) => {
      const uploadId = uploadIds[index];
      const descriptor = attachmentDescriptor(file);
      return uploadId ? { ...descriptor, uploadId: uploadId.toLowerCase() } : descriptor;
    }),
  );
}

// A key per file the upload manager does not hold, so the same file counts as the same attachment.
const fileKeys = new WeakMap<File, string>();

export class SendAttempts {
  private last: SendAttempt | null = null;

  constructor(
    private readonly uploads: Pick<UploadManager, 'entryForFile'>,
    private readonly newKey: () => string = () => crypto.randomUUID(),
  ) {}

  /** The attempt to send: the last one again while its outcome is unknown, else a new one. */
  attemptFor({ chatId, text, messageContent, files, options, annotations }: AttemptTurn, context: AttemptContext): SendAttempt {
    const fingerprint = JSON.stringify({
      chatId,
      content: messageContent,
      modelId: context.modelId,
      ...turnFields(options),
      effort: context.effort,
      attachmentDigest: files.length > 0 ? files.map((file) => this.clientKeyOf(file)).join(':') : undefined,
      annotationDigest: annotations?.digest,
    });
    const last = this.last;
    if (last && (options.key === undefined || options.key === last.key) && !last.settled && last.fingerprint === fingerprint) return last;

    // A journal entry (or a given key) is reused only while its outcome is unknown.
    const marked = files.slice(0, files.length - (annotations?.screenshots.length ?? 0));
    const journalEntry = options.isRetry
      ? (findJournalEntryByContent(chatId, withUploadMarkers(text, marked, marked.map((file) => this.uploads.entryForFile(file)?.uploadId ?? undefined))) ??
        findJournalEntryByContent(chatId, messageContent))
      : undefined;
    const resumable = journalEntry?.isPending ? journalEntry : undefined;
    const givenKey = options.key !== undefined && findJournalEntry(chatId, options.key)?.isPending !== false ? options.key : undefined;
    const storedFields = resumable ? storedFieldsOf(resumable) : undefined;
    const pendingSend = getPendingSend(chatId);
    const workspaceContext =
      storedFields?.workspaceContext ??
      (options.key !== undefined && pendingSend?.key === options.key
        ? pendingSend.workspaceContext
        : mergeMentionsIntoContext(context.workspaceContext, collectMessageMentions(text, context.mentionEntities ?? [])));
    const attempt: SendAttempt = {
      chatId,
      fingerprint,
      key: resumable?.key ?? annotations?.rememberedKey(fingerprint) ?? givenKey ?? this.newKey(),
      uploadIds: [...(storedFields?.uploadIds ?? [])],
      workspaceContext,
      settled: false,
      failedRunId: null,
      retryOfRunId: last?.failedRunId && last.fingerprint === fingerprint ? last.failedRunId : undefined,
      storedFields,
    };
    this.last = attempt;
    annotations?.remember(attempt.key, fingerprint);
    return attempt;
  }

  /** The server queued the last send: a new one starts afresh. */
  forget(): void {
    this.last = null;
  }

  /** The run that the chat's last attempt started ended; a failed one is what its next attempt retries. */
  runEnded(chatId: string, status: 'failed' | 'cancelled', runId: string): void {
    if (this.last?.chatId !== chatId) return;
    settleAttempt(this.last, status, runId);
  }

  private clientKeyOf(file: File): string {
    const entry = this.uploads.entryForFile(file);
    if (entry) return entry.clientKey;
    let key = fileKeys.get(file);
    if (!key) {
      key = crypto.randomUUID();
      fileKeys.set(file, key);
    }
    return key;
  }
}

/** The attempt's run ended: its key is spent, and a failed run is what a retry names. */
export function settleAttempt(attempt: SendAttempt, status: 'failed' | 'cancelled', runId: string): void {
  attempt.settled = true;
  if (status === 'failed') attempt.failedRunId = runId;
}

/** The fields of the run start for the attempt; a resumed journal entry's stored fields win. */
export function attemptRequestFields(content: string, attempt: SendAttempt, options: AttemptTurnOptions, effort: AgentRunEffort | undefined): AgentRunRequestFields {
  return {
    content,
    uploadIds: attempt.uploadIds,
    workspaceContext: attempt.workspaceContext,
    ...turnFields(options),
    effort,
    retryOfRunId: attempt.retryOfRunId,
    ...attempt.storedFields,
  };
}
