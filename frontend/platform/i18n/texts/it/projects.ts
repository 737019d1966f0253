import type { projects as english } from '../en/projects';
import type { Translation } from '../translation';

export const projects: Translation<typeof english> = {
  access: {
    levels: {
      view: 'Visualizzazione',
      operate: 'Operatività',
      edit: 'Modifica',
      admin: 'Amministrazione',
    },
    levelDescriptions: {
      view: 'Consultare dati, esecuzioni e risultati.',
      operate: 'Visualizzazione, più avvio delle esecuzioni e risoluzione della quarantena.',
      edit: 'Operatività, più modifica e pubblicazione delle automazioni.',
      admin: 'Modifica, più condivisione del progetto e modifica dei livelli.',
    },
    permissionRequired: 'Ti serve il permesso «{permission}» in questo progetto.',
  },
};
