import type { sessions as english } from '../en/sessions';
import type { Translation } from '../translation';

export const sessions: Translation<typeof english> = {
  title: 'Sesiones',
  subtitle: 'Encuentra y continúa tus conversaciones.',
  search: 'Buscar sesiones',
  select: 'Seleccionar',
  selectAll: 'Seleccionar todas',
  deselectAll: 'Deseleccionar todas',
  newSession: 'Nueva sesión',
  delete: 'Eliminar',
  deleting: 'Eliminando…',
  exitSelection: 'Salir de la selección',
  exitSelectionLabel: 'Salir de la selección de sesiones',
  selectSession: 'Seleccionar {title}',
  hints: {
    waitForDeletion: 'Espera a que termine la eliminación.',
    nothingToSelect: 'No hay sesiones para seleccionar.',
    selectToDelete: 'Selecciona una o más sesiones para eliminar.',
    stillLoading: 'Las sesiones aún se están cargando.',
  },
  loadFailed: 'No se pudieron cargar las sesiones.',
  tryAgain: 'Reintentar',
  noMatches: 'Ninguna sesión coincide con tu búsqueda.',
  listLabel: 'Sesiones',
  loading: 'Cargando sesiones',
  empty: {
    title: 'Aún no hay sesiones',
    text: 'Inicia una conversación, conecta una app o trabaja con un agente. Aparecerá aquí.',
  },
  toasts: {
    renamed: 'Sesión renombrada',
    deleted: 'Sesión eliminada',
    deletedMany: '{count, plural, =1 {Sesión eliminada} other {# sesiones eliminadas}}',
    moved: 'Sesión movida a {name}',
    moveFailed: 'No se pudo cambiar el proyecto',
    removed: 'Sesión quitada del proyecto',
    removeFailed: 'No se pudo quitar la sesión del proyecto',
  },
};
