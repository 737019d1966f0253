// The annotation views that load when first needed: the panel toolbar's "Ask about" button and the
// pending comments above the composer.
import { MessageSquare, MessageSquarePlus, Pencil, X } from 'lucide-react';
import { memo, useSyncExternalStore } from 'react';
import { useSearchParams } from 'react-router';
import { useTexts } from '../../platform/i18n';
import {
  Alert,
  AlertDescription,
  Button,
  chromeIconButtonClassName,
  CHROME_CONTROL_SIZE_CLASS,
  Tooltip,
  TooltipContent,
  TooltipProvider,
  TooltipTrigger,
} from '../../platform/ui';
import { annotationTargetLabel, editAnnotationDraft, exitAnnotateMode, removeAnnotationDrafts, sortedAnnotationDrafts } from './annotationOperations';
import { MAX_ANNOTATION_DRAFTS } from './annotationRecords';
import { useAnnotationDraftComment, useAnnotationSessionPart, type AnnotationDraft, type AnnotationSession } from './annotationSession';
import { ANNOTATION_VIEW_TEXTS as TEXTS } from './annotationViewTexts';

function useSessionState(session: AnnotationSession) {
  return useSyncExternalStore(session.subscribe, session.getSnapshot);
}

export interface AnnotationSessionViewProps {
  session: AnnotationSession;
}

/** Turns ask mode on or off; at the limit its wrapper keeps the tooltip reachable. */
export function AnnotateSurfaceButton({ session }: AnnotationSessionViewProps) {
  const { t } = useTexts('panels');
  // Only what the button shows is read, so typing a comment does not render it again.
  const total = useAnnotationSessionPart(session, (state) => sortedAnnotationDrafts(state).length);
  const active = useAnnotationSessionPart(session, (state) => state.active);
  const isRestoring = useAnnotationSessionPart(session, (state) => state.isRestoring);
  const submitting = useAnnotationSessionPart(session, (state) => state.submitting);
  const atLimit = total >= MAX_ANNOTATION_DRAFTS;
  const label = t('annotations.label');
  const disabled = atLimit || isRestoring || submitting;
  const toggle = () => {
    if (session.getSnapshot().active) exitAnnotateMode(session);
    else session.update({ active: true, selecting: true, highlight: null });
  };
  return (
    <TooltipProvider delayDuration={300}>
      <Tooltip>
        <TooltipTrigger asChild>
          <span
            data-testid="annotate-surface-tooltip-trigger"
            className="inline-flex"
            {...(atLimit ? { tabIndex: 0, role: 'button', 'aria-disabled': true, 'aria-label': label } : {})}
          >
            <button
              type="button"
              data-testid="annotate-surface"
              data-annotation-ui=""
              aria-label={label}
              aria-pressed={active}
              disabled={disabled}
              onClick={toggle}
              className={chromeIconButtonClassName(CHROME_CONTROL_SIZE_CLASS, active && 'bg-accent text-accent-foreground')}
            >
              <MessageSquarePlus aria-hidden="true" />
            </button>
          </span>
        </TooltipTrigger>
        <TooltipContent side="bottom">{atLimit ? t('annotations.limitReached') : t('annotations.tooltip')}</TooltipContent>
      </Tooltip>
    </TooltipProvider>
  );
}

function captureNote(draft: AnnotationDraft): string | null {
  if (draft.captureState === 'pending') return TEXTS.capturing;
  if (draft.captureState === 'failed') return TEXTS.needsAttention;
  return null;
}

/** One card; it renders again only when its own draft or comment changes (a comment typed on another draft leaves it alone). */
const PendingAnnotationCard = memo(function PendingAnnotationCard({ session, draft, submitting }: AnnotationSessionViewProps & { draft: AnnotationDraft; submitting: boolean }) {
  const [, setParams] = useSearchParams();
  const { annotation } = draft;
  // The comment being typed renders this card alone.
  const comment = useAnnotationDraftComment(session, annotation.id);
  const title = `${annotation.surface.title} · ${annotationTargetLabel(annotation.target)}`;
  const note = captureNote(draft);
  const edit = () => {
    editAnnotationDraft(session, annotation.id);
    const token = draft.surfaceToken;
    if (token)
      setParams((params) => {
        params.set('surface', token);
        return params;
      });
  };
  return (
    <li data-testid="annotation-composer-card" className="flex items-start gap-2 rounded-md border bg-card p-2 text-sm">
      <MessageSquare aria-hidden="true" className="mt-0.5 size-4 shrink-0 text-muted-foreground" />
      <div className="min-w-0 flex-1">
        <p className="truncate font-medium" title={title}>
          {title}
        </p>
        {note ? <p className="text-xs text-muted-foreground">{note}</p> : null}
        <p className={comment.trim() ? 'break-words' : 'text-muted-foreground italic'}>{comment.trim() ? comment : TEXTS.addComment}</p>
        {draft.retryContent !== undefined ? <p className="text-xs text-muted-foreground">{TEXTS.retry(draft.retryContent, draft.retryFiles?.length ?? 0)}</p> : null}
      </div>
      <Button type="button" variant="ghost" size="icon" aria-label={TEXTS.editComment} title={TEXTS.editComment} disabled={submitting} onClick={edit}>
        <Pencil aria-hidden="true" />
      </Button>
      <Button
        type="button"
        variant="ghost"
        size="icon"
        aria-label={TEXTS.removeAnnotation}
        title={TEXTS.removeAnnotation}
        disabled={submitting}
        onClick={() => removeAnnotationDrafts(session, [annotation.id])}
      >
        <X aria-hidden="true" />
      </Button>
    </li>
  );
});

/** The comments waiting to go with the next message. */
export function PendingAnnotations({ session }: AnnotationSessionViewProps) {
  const state = useSessionState(session);
  const drafts = sortedAnnotationDrafts(state);
  const status = state.isSaving ? TEXTS.saving : TEXTS.saved;
  return (
    <section aria-label={TEXTS.pendingRegion} data-slot="pending-annotations" className="flex flex-col gap-2">
      {state.storageError ? (
        <Alert variant="destructive" data-testid="annotation-storage-error">
          <AlertDescription>{state.storageError}</AlertDescription>
        </Alert>
      ) : null}
      {state.isRestoring ? <p className="text-xs text-muted-foreground">{TEXTS.restoring}</p> : null}
      {drafts.length > 1 ? <p className="text-xs font-medium">{TEXTS.sentTogether(drafts.length)}</p> : null}
      {drafts.length > 0 && !state.isRestoring && !state.storageError ? <p className="text-xs text-muted-foreground">{status}</p> : null}
      {state.selecting && state.error ? (
        <Alert variant="destructive" data-testid="annotation-selection-error">
          <AlertDescription>{state.error}</AlertDescription>
        </Alert>
      ) : null}
      {drafts.length > 0 ? (
        <ul className="flex max-h-48 flex-col gap-2 overflow-y-auto">
          {drafts.map((draft) => (
            <PendingAnnotationCard key={draft.annotation.id} session={session} draft={draft} submitting={state.submitting} />
          ))}
        </ul>
      ) : null}
    </section>
  );
}
