// The last step of an App design interview shown as an editable proposal: the user keeps or drops
// the suggested pieces of each section and may write what is missing. Unchanged, the main button
// starts the first draft (or asks the agent to review the data); changed, it sends the adjustment
// back to the agent as the confirm question's free-text answer.
import { useEffect, useId, useRef, type Dispatch } from 'react';
import { Button, Checkbox, Label, Textarea } from '../../platform/ui';
import {
  activeQuestion,
  MAX_DECISION_TEXT_LENGTH,
  type DecisionDockAction,
  type DecisionDockState,
  type DecisionSubmissionStatus,
} from '../../chat/contracts';
import { APP_DESIGN_PIECE_LABELS, type AppDesignBrief, type AppDesignPiece } from './appDesignBrief';

/** What the user changed in the proposal; its owner keeps it while the chat is shown. */
export interface AppDesignProposalDraft {
  /** The unchecked pieces, each "<section index>:<piece>". */
  removed: readonly string[];
  editing: boolean;
  notes: string;
}

export const EMPTY_PROPOSAL_DRAFT: AppDesignProposalDraft = { removed: [], editing: false, notes: '' };

export const PROPOSAL_NOTES_MAX_LENGTH = 1000;

export const PROPOSAL_TEXTS = {
  region: 'Personalizar propuesta',
  heading: 'Elige qué incluir en tu app',
  intro: 'Estos son componentes sugeridos según tus datos, aún no aprobados. Puedes desmarcarlos o escribir qué falta.',
  footnote: 'Actualizar pide al agente una nueva propuesta. Crear primer borrador inicia la construcción.',
  edit: 'Editar la propuesta',
  cancelEdit: 'Cancelar edición',
  notesLabel: '¿Qué quieres cambiar o agregar?',
  notesPlaceholder: 'Por ejemplo: necesito investigar por comercio y ver los casos pendientes primero.',
  update: 'Actualizar propuesta',
  build: 'Crear primer borrador',
  reviewData: 'Revisar datos con el agente',
  back: 'Atrás',
  tooLong: 'Resume los cambios para poder enviarlos.',
  adjustmentIntro: 'Ajusta esta propuesta antes de construir. Mi selección:',
  skipSection: 'omitir esta sección',
  adjustmentOutro: 'Presenta el diseño actualizado y las preguntas pendientes en el panel lateral.',
} as const;

export function proposalPieceKey(sectionIndex: number, piece: AppDesignPiece): string {
  return `${String(sectionIndex)}:${piece}`;
}

/** Whether the user dropped a piece the brief proposes or wrote notes. */
export function proposalHasChanges(brief: AppDesignBrief, draft: AppDesignProposalDraft): boolean {
  if (draft.notes.trim() !== '') return true;
  return (brief.sections ?? []).some((section, index) => section.pieces.some((piece) => draft.removed.includes(proposalPieceKey(index, piece))));
}

/** The message that asks the agent for an adjusted proposal: the kept pieces per section, then the notes. */
export function proposalAdjustmentText(brief: AppDesignBrief, draft: AppDesignProposalDraft): string {
  const sections = (brief.sections ?? []).map((section, index) => {
    const kept = section.pieces.filter((piece) => !draft.removed.includes(proposalPieceKey(index, piece)));
    const pieces = kept.length > 0 ? kept.map((piece) => APP_DESIGN_PIECE_LABELS[piece]).join(', ') : PROPOSAL_TEXTS.skipSection;
    return `${section.title}: ${pieces}`;
  });
  return [PROPOSAL_TEXTS.adjustmentIntro, ...sections, draft.notes.trim(), PROPOSAL_TEXTS.adjustmentOutro].join('\n');
}

export interface AppDesignProposalEditorProps {
  state: DecisionDockState;
  dispatch: Dispatch<DecisionDockAction>;
  disabled?: boolean;
  submissionStatus?: DecisionSubmissionStatus;
  draft: AppDesignProposalDraft;
  onDraftChange: (draft: AppDesignProposalDraft) => void;
}

export function AppDesignProposalEditor({ state, dispatch, disabled = false, submissionStatus = 'idle', draft, onDraftChange }: AppDesignProposalEditorProps) {
  const baseId = useId();
  const notesRef = useRef<HTMLTextAreaElement>(null);
  const wasEditing = useRef(draft.editing);

  // Opening the notes field takes the focus there.
  useEffect(() => {
    if (draft.editing && !wasEditing.current) notesRef.current?.focus();
    wasEditing.current = draft.editing;
  }, [draft.editing]);

  const brief = state.request.appDesign;
  if (brief === undefined) return null;

  const question = activeQuestion(state);
  const locked = disabled || state.transitionLocked || state.completed || state.cancelled || submissionStatus !== 'idle';
  const changed = proposalHasChanges(brief, draft);
  const message = proposalAdjustmentText(brief, draft);
  const tooLong = changed && message.length > MAX_DECISION_TEXT_LENGTH;
  const offersBuild = question.options.some((option) => option.id === 'build');
  const offersReview = question.options.some((option) => option.id === 'wait');
  // The adjustment goes out as a free-text answer, which the question must allow.
  const takesAdjustment = question.allowFreeText === true;

  const togglePiece = (key: string, keep: boolean) => {
    const removed = keep ? draft.removed.filter((item) => item !== key) : [...draft.removed.filter((item) => item !== key), key];
    onDraftChange({ ...draft, removed });
  };
  const sendAdjustment = () => {
    dispatch({ type: 'set_text', text: message });
    dispatch({ type: 'next' });
  };

  let main;
  if (changed) {
    main = (
      <Button type="button" size="sm" disabled={locked || tooLong || !takesAdjustment} onClick={sendAdjustment}>
        {PROPOSAL_TEXTS.update}
      </Button>
    );
  } else if (offersBuild) {
    main = (
      <Button type="button" size="sm" data-testid="decision-dock-option-build" disabled={locked || draft.editing} onClick={() => dispatch({ type: 'select_option', optionId: 'build' })}>
        {PROPOSAL_TEXTS.build}
      </Button>
    );
  } else {
    main = (
      <Button type="button" size="sm" disabled={locked || !offersReview} onClick={() => dispatch({ type: 'select_option', optionId: 'wait' })}>
        {PROPOSAL_TEXTS.reviewData}
      </Button>
    );
  }

  const notesId = `${baseId}-notes`;
  return (
    <section
      aria-label={PROPOSAL_TEXTS.region}
      data-testid="app-design-proposal-editor"
      className="flex min-w-0 flex-col gap-3 rounded-surface border border-border bg-card p-3 text-sm shadow-elev-1"
    >
      <div className="flex flex-col gap-1">
        <h3 className="text-base font-semibold">
          {PROPOSAL_TEXTS.heading}
        </h3>
        <p className="text-muted-foreground">{PROPOSAL_TEXTS.intro}</p>
      </div>
      {(brief.sections ?? []).map((section, sectionIndex) => (
        <fieldset
          key={`${String(sectionIndex)}-${section.title}`}
          aria-describedby={`${baseId}-section-${String(sectionIndex)}`}
          className="flex min-w-0 flex-col gap-2 rounded-lg border border-border p-3">
          <legend className="px-1 font-medium">{section.title}</legend>
          <p id={`${baseId}-section-${String(sectionIndex)}`} className="text-xs text-muted-foreground">
            {section.description}
          </p>
          <div className="grid gap-2 sm:grid-cols-2">
            {section.pieces.map((piece) => {
              const key = proposalPieceKey(sectionIndex, piece);
              const inputId = `${baseId}-piece-${key}`;
              return (
                <div key={key} className="flex items-center gap-2">
                  <Checkbox
                    id={inputId}
                    checked={!draft.removed.includes(key)}
                    disabled={locked}
                    onCheckedChange={(checked) => togglePiece(key, checked === true)}
                  />
                  <Label htmlFor={inputId} className="font-normal">
                    {APP_DESIGN_PIECE_LABELS[piece]}
                  </Label>
                </div>
              );
            })}
          </div>
        </fieldset>
      ))}
      {draft.editing ? (
        <div className="flex flex-col gap-1.5">
          <Label htmlFor={notesId}>{PROPOSAL_TEXTS.notesLabel}</Label>
          <Textarea
            ref={notesRef}
            id={notesId}
            value={draft.notes}
            maxLength={PROPOSAL_NOTES_MAX_LENGTH}
            placeholder={PROPOSAL_TEXTS.notesPlaceholder}
            disabled={locked}
            onChange={(event) => onDraftChange({ ...draft, notes: event.target.value })}
          />
        </div>
      ) : null}
      {tooLong ? (
        <p role="alert" className="text-xs text-destructive">
          {PROPOSAL_TEXTS.tooLong}
        </p>
      ) : null}
      <div className="flex flex-wrap items-center justify-end gap-2 border-t border-border pt-3">
        {state.activeIndex > 0 ? (
          <Button type="button" size="sm" variant="ghost" className="mr-auto" disabled={locked} onClick={() => dispatch({ type: 'back' })}>
            {PROPOSAL_TEXTS.back}
          </Button>
        ) : null}
        {draft.editing ? (
          <Button type="button" size="sm" variant="outline" disabled={locked} onClick={() => onDraftChange({ ...draft, editing: false, notes: '' })}>
            {PROPOSAL_TEXTS.cancelEdit}
          </Button>
        ) : (
          <Button type="button" size="sm" variant="outline" disabled={locked} onClick={() => onDraftChange({ ...draft, editing: true })}>
            {PROPOSAL_TEXTS.edit}
          </Button>
        )}
        {main}
      </div>
      <p className="text-xs text-muted-foreground">{PROPOSAL_TEXTS.footnote}</p>
    </section>
  );
}
