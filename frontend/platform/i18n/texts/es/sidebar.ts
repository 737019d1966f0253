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
  changeProject: {
    trigger: 'Cambiar proyecto',
    search: 'Buscar proyectos',
    loading: 'Cargando proyectos',
    error: 'No se pudieron cargar los proyectos.',
    noMatches: 'Ningún proyecto coincide.',
    none: 'No hay proyectos disponibles.',
    current: 'Esta sesión ya pertenece a este proyecto.',
  },
  hints: {
    waitForChange: 'Espera a que termine el cambio de proyecto.',
    noProject: 'Esta sesión no pertenece a ningún proyecto.',
  },
  sessionRow: {
    noProject: 'Sin proyecto',
    options: 'Opciones de {name}',
    pin: 'Fijar',
    unpin: 'Desfijar',
    updatingPin: 'Actualizando fijado',
    updatingPinBusy: 'Actualizando fijado…',
    rename: 'Renombrar',
    removeFromProject: 'Quitar del proyecto',
    delete: 'Eliminar',
  },
};
