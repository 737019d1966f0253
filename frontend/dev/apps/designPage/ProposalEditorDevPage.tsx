// The proposal editor of a card-settlement App at its confirm step, as the chat's panel column
// would show it, and the answer it hands to the dock's state once the user decides.
import { useEffect, useReducer, useState } from 'react';
import { decisionDockReducer, initialDecisionDockState, type DecisionRequest } from '../../../chat/contracts';
import { AppDesignProposalEditor, EMPTY_PROPOSAL_DRAFT } from '../../../apps/design/AppDesignProposalEditor';

const REQUEST: DecisionRequest = {
  version: 1,
  decisionRequestId: 'design-card-settlement',
  appDesign: {
    version: 1,
    package: 'contextual',
    title: 'Liquidaciones de tarjetas',
    objective: 'Saber qué liquidaciones faltan por acreditar y por qué.',
    sections: [
      { title: 'Esperado y acreditado', description: 'Totales por procesador y su evolución en el mes.', pieces: ['metrics', 'charts'] },
      { title: 'Liquidaciones por entidad', description: 'Importes por procesador y período en una tabla dinámica.', pieces: ['pivot'] },
      { title: 'Liquidaciones pendientes', description: 'Cada liquidación sin acreditar, con su fecha y referencia.', pieces: ['table', 'date_filter', 'formatting'] },
    ],
    available: ['metrics', 'charts', 'pivot', 'table', 'date_filter', 'formatting'],
    bindings: [],
    requirements: [],
  },
  questions: [
    { id: 'goal', prompt: '¿Qué quieres responder con la app?', options: [{ id: 'pending', label: 'Qué falta por acreditar' }] },
    {
      id: 'confirm',
      prompt: '¿Construimos el primer borrador?',
      options: [
        { id: 'build', label: 'Crear primer borrador' },
        { id: 'wait', label: 'Revisar datos primero' },
      ],
      allowFreeText: true,
    },
  ],
};

export function ProposalEditorDevPage() {
  const [state, dispatch] = useReducer(decisionDockReducer, { ...initialDecisionDockState(REQUEST), activeIndex: 1 });
  const [draft, setDraft] = useState(EMPTY_PROPOSAL_DRAFT);
  // The dock's controller lifts a move's lock after one update; this page does the same.
  useEffect(() => {
    if (state.transitionLocked) dispatch({ type: 'unlock_transition' });
  }, [state.transitionLocked]);
  const answer = state.answers.confirm;
  return (
    <main className="min-h-screen bg-background p-6 text-foreground">
      <div className="mx-auto flex max-w-[40rem] flex-col gap-4">
        <h1 className="text-lg font-semibold">Propuesta de aplicación</h1>
        <AppDesignProposalEditor state={state} dispatch={dispatch} draft={draft} onDraftChange={setDraft} />
        {answer ? (
          <pre data-testid="proposal-answer" className="rounded-lg border border-border bg-card p-3 text-xs whitespace-pre-wrap">
            {JSON.stringify(answer, null, 2)}
          </pre>
        ) : null}
      </div>
    </main>
  );
}
