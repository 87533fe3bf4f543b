# install rules come with the desktop files
