import { fireEvent, render, screen } from '@testing-library/react';
import { useEffect, useReducer, useState } from 'react';
import { describe, expect, it } from 'vitest';
import {
  decisionDockReducer,
  initialDecisionDockState,
  type DecisionDockState,
  type DecisionRequest,
  type DecisionSubmissionStatus,
} from '../../chat/contracts';
import {
  AppDesignProposalEditor,
  EMPTY_PROPOSAL_DRAFT,
  proposalAdjustmentText,
  type AppDesignProposalDraft,
} from './AppDesignProposalEditor';
import type { AppDesignBrief } from './appDesignBrief';

const BRIEF: AppDesignBrief = {
  version: 1,
  package: 'contextual',
  title: 'Ventas con tarjeta',
  objective: 'Ver qué liquidaciones faltan',
  sections: [
    { title: 'Resumen', description: 'Totales por procesador.', pieces: ['metrics', 'charts'] },
    { title: 'Detalle', description: 'Cada liquidación pendiente.', pieces: ['table', 'date_filter'] },
  ],
  available: ['metrics', 'charts', 'table', 'date_filter'],
  bindings: [],
  requirements: [],
};

function request(confirmOptions: string[], brief: AppDesignBrief | null = BRIEF): DecisionRequest {
  return {
    version: 1,
    decisionRequestId: 'design-1',
    ...(brief ? { appDesign: brief } : {}),
    questions: [
      { id: 'goal', prompt: '¿Qué quieres ver?', options: [{ id: 'cash', label: 'Caja' }] },
      { id: 'confirm', prompt: '¿Construimos?', options: confirmOptions.map((id) => ({ id, label: id })), allowFreeText: true },
    ],
  };
}

// The interview reaches its confirm step with the questions before it answered.
const atConfirm = (confirmOptions = ['build', 'wait']): DecisionDockState => ({
  ...initialDecisionDockState(request(confirmOptions)),
  activeIndex: 1,
  answers: { goal: { questionId: 'goal', kind: 'selected', optionIds: ['cash'] } },
});

let latest: DecisionDockState;

function Harness({ start, startDraft = EMPTY_PROPOSAL_DRAFT, disabled, status }: { start: DecisionDockState; startDraft?: AppDesignProposalDraft; disabled?: boolean; status?: DecisionSubmissionStatus }) {
  const [state, dispatch] = useReducer(decisionDockReducer, start);
  const [draft, setDraft] = useState(startDraft);
  useEffect(() => {
    latest = state;
  }, [state]);
  return <AppDesignProposalEditor state={state} dispatch={dispatch} draft={draft} onDraftChange={setDraft} disabled={disabled} submissionStatus={status} />;
}

describe('proposalAdjustmentText', () => {
  it.each([
    {
      name: 'every piece kept and no notes',
      draft: EMPTY_PROPOSAL_DRAFT,
      lines: ['Resumen: Indicadores, Gráficos', 'Detalle: Tabla de detalle, Filtro de fechas', ''],
    },
    {
      name: 'a section with every piece dropped, trimmed notes',
      draft: { removed: ['0:metrics', '0:charts', '1:date_filter'], editing: true, notes: '  Por comercio.  ' },
      lines: ['Resumen: omitir esta sección', 'Detalle: Tabla de detalle', 'Por comercio.'],
    },
    {
      name: 'a removed key of another section leaves this one whole',
      draft: { removed: ['1:metrics'], editing: false, notes: '' },
      lines: ['Resumen: Indicadores, Gráficos', 'Detalle: Tabla de detalle, Filtro de fechas', ''],
    },
  ])('$name', ({ draft, lines }) => {
    expect(proposalAdjustmentText(BRIEF, draft)).toBe(
      ['Ajusta esta propuesta antes de construir. Mi selección:', ...lines, 'Presenta el diseño actualizado y las preguntas pendientes en el panel lateral.'].join('\n'),
    );
  });
});

describe('AppDesignProposalEditor', () => {
  it('renders nothing for a request without a brief', () => {
    const { container } = render(<Harness start={{ ...initialDecisionDockState(request(['build'], null)), activeIndex: 1 }} />);
    expect(container).toBeEmptyDOMElement();
  });

  it('shows every section as a group of checked pieces under the region "Personalizar propuesta"', () => {
    render(<Harness start={atConfirm()} />);
    const region = screen.getByRole('region', { name: 'Personalizar propuesta' });
    expect(region).toHaveTextContent('Elige qué incluir en tu app');
    expect(screen.getByRole('group', { name: 'Resumen' })).toHaveAccessibleDescription('Totales por procesador.');
    expect(screen.getAllByRole('checkbox').map((box) => [box.getAttribute('aria-checked'), box.id.split('piece-')[1]])).toEqual([
      ['true', '0:metrics'],
      ['true', '0:charts'],
      ['true', '1:table'],
      ['true', '1:date_filter'],
    ]);
  });

  it.each([
    { options: ['build', 'wait'], button: 'Crear primer borrador', chosen: 'build' },
    { options: ['wait'], button: 'Revisar datos con el agente', chosen: 'wait' },
  ])('unchanged, "$button" answers the option $chosen', ({ options, button, chosen }) => {
    render(<Harness start={atConfirm(options)} />);
    fireEvent.click(screen.getByRole('button', { name: button }));
    expect(latest).toMatchObject({ completed: true, answers: { confirm: { questionId: 'confirm', kind: 'selected', optionIds: [chosen] } } });
  });

  it('with a dropped piece and notes, "Actualizar propuesta" answers the adjustment as free text', () => {
    render(<Harness start={atConfirm()} />);
    fireEvent.click(screen.getByRole('checkbox', { name: 'Gráficos' }));
    fireEvent.click(screen.getByRole('button', { name: 'Editar la propuesta' }));
    const notes = screen.getByRole('textbox', { name: '¿Qué quieres cambiar o agregar?' });
    expect(notes).toHaveFocus();
    expect(notes).toHaveAttribute('maxlength', '1000');
    fireEvent.change(notes, { target: { value: ' Ver por comercio ' } });
    expect(screen.queryByRole('button', { name: 'Crear primer borrador' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Actualizar propuesta' }));
    expect(latest.completed).toBe(true);
    expect(latest.answers.confirm).toEqual({
      questionId: 'confirm',
      kind: 'free_text',
      text: proposalAdjustmentText(BRIEF, { removed: ['0:charts'], editing: true, notes: 'Ver por comercio' }),
    });
  });

  it('offers no adjustment where the confirm question takes no free text', () => {
    const start = atConfirm();
    const questions = start.request.questions.map((question) => (question.id === 'confirm' ? { ...question, allowFreeText: false } : question));
    render(<Harness start={{ ...start, request: { ...start.request, questions } }} />);
    fireEvent.click(screen.getByRole('checkbox', { name: 'Gráficos' }));
    expect(screen.getByRole('button', { name: 'Actualizar propuesta' })).toBeDisabled();
  });

  it('cancelling the edit empties the notes, keeps the dropped pieces, and the draft button waits for it', () => {
    render(<Harness start={atConfirm()} />);
    fireEvent.click(screen.getByRole('button', { name: 'Editar la propuesta' }));
    expect(screen.getByRole('button', { name: 'Crear primer borrador' })).toBeDisabled();
    fireEvent.click(screen.getByRole('checkbox', { name: 'Indicadores' }));
    fireEvent.change(screen.getByRole('textbox'), { target: { value: 'Algo más' } });
    fireEvent.click(screen.getByRole('button', { name: 'Cancelar edición' }));
    expect(screen.queryByRole('textbox')).toBeNull();
    expect(screen.getByRole('checkbox', { name: 'Indicadores' })).toHaveAttribute('aria-checked', 'false');
    fireEvent.click(screen.getByRole('checkbox', { name: 'Indicadores' }));
    fireEvent.click(screen.getByRole('button', { name: 'Editar la propuesta' }));
    expect(screen.getByRole('textbox')).toHaveValue('');
  });

  it('refuses an adjustment over the answer limit with the alert', () => {
    render(<Harness start={atConfirm()} startDraft={{ removed: [], editing: true, notes: 'x'.repeat(8000) }} />);
    expect(screen.getByRole('button', { name: 'Actualizar propuesta' })).toBeDisabled();
    expect(screen.getByRole('alert')).toHaveTextContent('Resume los cambios para poder enviarlos.');
  });

  it('"Atrás" goes back to the previous question', () => {
    render(<Harness start={atConfirm()} />);
    fireEvent.click(screen.getByRole('button', { name: 'Atrás' }));
    expect(latest).toMatchObject({ activeIndex: 0, direction: 'backward' });
  });

  it('has no "Atrás" on the first question', () => {
    render(<Harness start={{ ...atConfirm(), activeIndex: 0 }} />);
    expect(screen.queryByRole('button', { name: 'Atrás' })).toBeNull();
  });

  it.each([
    { name: 'disabled', props: { disabled: true } },
    { name: 'locked', props: { start: { ...atConfirm(), transitionLocked: true } } },
    { name: 'cancelled', props: { start: { ...atConfirm(), cancelled: true } } },
    { name: 'submitting', props: { status: 'submitting' as const } },
    { name: 'unsent', props: { status: 'unsent' as const } },
  ])('every control is disabled while $name', ({ props }) => {
    render(<Harness start={atConfirm()} {...props} />);
    const controls = [...screen.getAllByRole('checkbox'), ...screen.getAllByRole('button')];
    expect(controls.filter((control) => !control.hasAttribute('disabled'))).toEqual([]);
  });
});
