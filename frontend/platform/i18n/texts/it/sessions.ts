import type { sessions as english } from '../en/sessions';
import type { Translation } from '../translation';

export const sessions: Translation<typeof english> = {
  title: 'Sessioni',
  subtitle: 'Trova e continua le tue conversazioni.',
  search: 'Cerca sessioni',
  select: 'Seleziona',
  selectAll: 'Seleziona tutte',
  deselectAll: 'Deseleziona tutte',
  newSession: 'Nuova sessione',
  delete: 'Elimina',
  deleting: 'Eliminazione…',
  exitSelection: 'Esci dalla selezione',
  exitSelectionLabel: 'Esci dalla selezione delle sessioni',
  selectSession: 'Seleziona {title}',
  hints: {
    waitForDeletion: "Attendi la fine dell'eliminazione.",
    nothingToSelect: 'Non ci sono sessioni da selezionare.',
    selectToDelete: 'Seleziona una o più sessioni da eliminare.',
    stillLoading: 'Le sessioni sono ancora in caricamento.',
  },
  loadFailed: 'Impossibile caricare le sessioni.',
  tryAgain: 'Riprova',
  noMatches: 'Nessuna sessione corrisponde alla ricerca.',
  listLabel: 'Sessioni',
  loading: 'Caricamento sessioni',
  empty: {
    title: 'Ancora nessuna sessione',
    text: "Avvia una conversazione, collega un'app o lavora con un agente. Apparirà qui.",
  },
  toasts: {
    renamed: 'Sessione rinominata',
    deleted: 'Sessione eliminata',
    deletedMany: '{count, plural, =1 {Sessione eliminata} other {# sessioni eliminate}}',
    moved: 'Sessione spostata in {name}',
    moveFailed: 'Impossibile cambiare progetto',
    removed: 'Sessione rimossa dal progetto',
    removeFailed: 'Impossibile rimuovere la sessione dal progetto',
  },
};
