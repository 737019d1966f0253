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
  noProject: 'Sin proyecto',
  actions: {
    pin: 'Fijar',
    unpin: 'Desfijar',
    rename: 'Renombrar',
    delete: 'Eliminar',
    editDetails: 'Editar detalles',
    removeFromProject: 'Quitar del proyecto',
    dragToReorder: 'Arrastra o usa las flechas arriba y abajo para reordenar',
    optionsFor: 'Opciones de {name}',
  },
  pinning: {
    updating: 'Actualizando fijado',
    updatingEllipsis: 'Actualizando fijado…',
  },
  appMenu: {
    actionsFor: 'Acciones de {name}',
    pinsLoadError: 'No se pudieron cargar las apps fijadas. Vuelve a enfocar la ventana para reintentar.',
    loadingPins: 'Cargando apps fijadas',
    pinFailed: 'No se pudo actualizar el fijado de la app. Inténtalo de nuevo.',
    renamed: 'App renombrada',
  },
  automationToasts: {
    detailsUpdated: 'Detalles de la automatización actualizados',
    unavailable: 'La automatización seleccionada ya no está disponible.',
    pinned: 'Automatización fijada',
    unpinned: 'Automatización desfijada',
    notPinned: 'No se fijó la automatización',
    notUnpinned: 'No se desfijó la automatización',
    tryAgain: 'Inténtalo de nuevo.',
  },
};
