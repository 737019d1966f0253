import type { sidebar as english } from '../en/sidebar';
import type { Translation } from '../translation';

export const sidebar: Translation<typeof english> = {
  chrome: {
    openSidebar: 'Abrir la barra lateral',
    closeSidebar: 'Cerrar la barra lateral',
    search: 'Buscar',
    back: 'Atrás',
    forward: 'Adelante',
  },
  resize: {
    label: 'Cambiar el ancho de la barra lateral',
    openOrDrag: 'doble clic para abrir o arrastrar para cambiar el ancho',
    drag: 'arrastrar para cambiar el ancho',
  },
  agentRun: {
    awaitingDecision: 'Acción requerida',
    awaitingDecisionDescription: 'El agente espera tu respuesta o aprobación.',
    working: 'El agente está trabajando',
    unseenResult: 'Nuevo resultado del agente',
  },
  scheduled: '{count, plural, one {# tarea programada asociada} other {# tareas programadas asociadas}}',
};
